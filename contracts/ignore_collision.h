#pragma once
// Marks a collider the camera looks through, for all camera modes or only for the listed ones.
#include <vector>

#include "contracts/camera_mode_type.h"
#include "engine/scene/component.h"

namespace Game::Character {

class IgnoreCollision : public engine::Behaviour {
 public:
  std::vector<Modes::Type> NeededCameraMods;
  // True when the list is empty or holds the current camera mode's type.
  bool IsWorkingForCurrentCamera() const;
};

}  // namespace Game::Character
