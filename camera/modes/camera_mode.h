#pragma once
// The base of the camera modes: a component on its own object beside the camera manager, which
// registers it by type, activates it when it becomes current and drives its steps. It gives every
// mode the camera, the input records, the collision system, the target and its configuration store.
#include <string>

#include "contracts/camera_mode_type.h"
#include "contracts/i_camera_mode.h"
#include "camera/config/config.h"
#include "camera/input/input_manager.h"
#include "contracts/i_camera_collision.h"
#include "camera/multi_camera/multi_camera.h"
#include "engine/scene/transform.h"

namespace Game::Character {

class CameraMode : public engine::Behaviour, public contracts::ICameraMode {
 public:
  // The object the mode follows.
  engine::Handle<engine::Transform> Target;
  bool ShowTargetDummy = false;
  bool EnableLiveGUI = false;
  // The configuration mode selected when the mode is activated.
  std::string DefaultConfiguration = "Default";
  bool disableInput = false;

  // Set-up on every switch to the mode.
  void Init() override;
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void SetCameraTarget(engine::Transform* target) { Target = target; }
  void SetCameraConfigMode(const std::string& modeName) override;
  void Reset() override {}
  // Per frame, before the frame's movement.
  virtual void GameUpdate();
  // Per physics step.
  virtual void FixedStepUpdate() {}
  // After the frame's movement, only when the frame time is positive: places the camera.
  virtual void PostUpdate() {}

  Config* Configuration() const { return config.get(); }
  MultiCamera* viewCamera() const { return ViewCamera.get(); }
  engine::Vector3 lookAtPoint() const { return cameraTarget; }
  float distance() const { return targetDistance; }

  // The pivot above the target the collision pulls the look-at point towards.
  engine::Vector3 GetTargetHeadPos() const;
  void EnableCollision(bool status);
  void EnableOrthoCamera(bool status);
  bool IsOrthoCamera() const;
  // The camera-to-target distance (or orthographic size), growing slower than linearly.
  float GetZoomFactor() const;
  void CreateTargetDummy();
  void UpdateTargetDummy();

 protected:
  engine::Transform* cameraTransform() const { return ViewCamera ? ViewCamera->transform() : nullptr; }

  contracts::ICameraCollision* collision = nullptr;
  engine::Handle<Input::InputManager> InputManager;
  engine::Handle<MultiCamera> ViewCamera;
  engine::Handle<Config> config;
  engine::Vector3 cameraTarget;
  float targetDistance = 0;
  engine::Handle<engine::GameObject> targetDummy;
};

}  // namespace Game::Character
