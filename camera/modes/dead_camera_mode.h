#pragma once
// Circles slowly round the dead player at a fixed pitch.
#include "camera/modes/camera_mode.h"

namespace Game::Character {

class DeadCameraMode : public CameraMode {
 public:
  Modes::Type Type() const override { return Modes::Type::Dead; }
  void Init() override;
  void OnActivate() override;
  void PostUpdate() override;
  float yaw() const { return rotX; }

 private:
  float rotX = 0, rotY = 0, angle = 0;
};

}  // namespace Game::Character
