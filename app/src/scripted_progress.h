#pragma once
// For scenes made for scripted checks of the player's progress: the virtual button "Earn" pays
// money, gems and experience as a played session would, and "Die" kills the player, whose death
// manager then runs the resurrection.
#include "engine/scene/world.h"

namespace app {

class ScriptedProgress : public engine::Behaviour {
 public:
  int Money = 3000;
  int Gems = 5;
  int Experience = 2500;
  // Hands the scene's player to the interaction manager when nobody did.
  void Start() override;
  void Update() override;
};

}  // namespace app
