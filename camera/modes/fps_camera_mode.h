#pragma once
// First-person view from the target's eye point; the target is hidden after the activation second.
#include "camera/modes/camera_mode.h"

namespace Game::Character {

class FPSCameraMode : public CameraMode {
 public:
  Modes::Type Type() const override { return Modes::Type::FPS; }
  void Init() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void SetCameraTarget(engine::Transform* target) override;
  void Reset() override { activateTimeout = 0.1f; }
  void PostUpdate() override;
  bool targetHidden() const { return targetHide; }

 private:
  engine::Vector3 EyePoint() const;
  void RotateBy(engine::Vector2 r);
  void LookAlongTarget();

  float rotX = 0, rotY = 0;
  bool targetHide = false;
  float activateTimeout = 0;
};

}  // namespace Game::Character
