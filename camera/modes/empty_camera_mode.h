#pragma once
// Does nothing but the base step.
#include "camera/modes/camera_mode.h"

namespace Game::Character {

class EmptyCameraMode : public CameraMode {
 public:
  Modes::Type Type() const override { return Modes::Type::None; }
  void Init() override;
};

}  // namespace Game::Character
