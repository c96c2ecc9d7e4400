#pragma once
// For scenes made for scripted checks of the player's progress: the virtual button "Earn" pays
// money, gems and experience as a played session would, "Kill" has the player take down the next
// of the scene's targets (without targets: the living NPC nearest to the player, by a lethal shot), "Equip" puts an ability in its slot as the shop's equip step would,
// "Upgrades" opens the upgrade screen as the menu would, and "Die" kills the player, whose death
// then runs the resurrection.
#include <vector>

#include "engine/math/vector3.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

class BaseStatusNPC;
class HitEntity;

namespace app {

class ScriptedProgress : public engine::Behaviour {
 public:
  int Money = 3000;
  int Gems = 5;
  int Experience = 2500;
  std::vector<engine::Handle<HitEntity>> Targets;
  int AbilityID = 503;
  int AbilitySlot = 0;
  engine::Handle<engine::GameObject> UpgradeScreen;

  // The item ID in an active ability slot (0 when empty or outside the slots).
  static int ActiveAbility(int slot);
  // The registry's living NPC nearest to a point, if any.
  static BaseStatusNPC* NearestLivingNpc(engine::Vector3 from);
  // Hands the scene's player to the interaction manager when nobody did.
  void Start() override;
  void Update() override;
};

}  // namespace app
