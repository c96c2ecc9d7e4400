#pragma once
// A free-flying development camera: mouse to turn while the cursor is locked, W A S D to move.
#include "camera/modes/camera_mode.h"

namespace Game::Character {

class DebugCameraMode : public CameraMode {
 public:
  Modes::Type Type() const override { return Modes::Type::Debug; }
  void Init() override;
  void OnActivate() override;
  void PostUpdate() override;

 private:
  void RotateBy(engine::Vector2 r);
  float rotX = 0, rotY = 0;
};

}  // namespace Game::Character
