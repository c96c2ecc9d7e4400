/*
 * Declares a follow camera that smooths its followed point in the fixed step and rebuilds the
 * camera's position around that point in PostUpdate.
 */
#pragma once
// Top-down follow camera whose pitch depends on the zoom.
#include "contracts/input_filter.h"
#include "camera/modes/camera_mode.h"

namespace Game::Character {

class RPGCameraMode : public CameraMode {
 public:
  bool dbgRing = false;

  Modes::Type Type() const override { return Modes::Type::RPG; }
  void Init() override;
  void OnActivate() override;
  void SetCameraTarget(engine::Transform* target) override;
  void Reset() override;
  void FixedStepUpdate() override;
  void PostUpdate() override;
  float pitch() const { return rotY; }
  float yaw() const { return rotX; }

 private:
  void Restart();
  void Place();

  float rotX = 0, rotY = 0;
  // Zoom still to be applied; PostUpdate works it off in shares.
  float targetZoom = 0;
  engine::Vector3 targetPos;
  Input::PositionFilter targetFilter{10, 1.0f};
  engine::Vector3 springVelocity;
  engine::Handle<engine::GameObject> debugRing;
  // Distance when a config transition began, the start value for its interpolation.
  float transitDistance = 0;
  float activateTimeout = 0;
};

}  // namespace Game::Character
