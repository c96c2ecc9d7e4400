#pragma once
// Steps the input manager once per frame in scenes that have no camera manager to do it (scenes
// made for scripted checks of the input records).
#include "engine/scene/world.h"

namespace app {

class ScriptedInputStep : public engine::Behaviour {
 public:
  void Update() override;
};

}  // namespace app
