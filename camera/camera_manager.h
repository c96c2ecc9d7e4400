#pragma once
// The single owner of the game camera: holds one camera mode per type, switches between them with
// a blended transition, and each frame steps the input, the current mode and the blend.
#include <map>

#include "camera/modes/camera_mode.h"
#include "camera/multi_camera/multi_camera.h"
#include "contracts/camera_mode_type.h"
#include "contracts/i_camera_manager.h"
#include "core/scene_singleton.h"
#include "engine/base/event.h"
#include "engine/math/quaternion.h"

namespace Game::Character {

class CameraManager : public core::SceneSingleton<CameraManager>, public contracts::ICameraManager {
 public:
  // A blended camera pose with the velocities its smoothing keeps.
  struct CameraTransform {
    engine::Vector3 pos;
    engine::Quaternion rot = engine::Quaternion::identity();
    float fov = 60;
    engine::Vector3 posVel;
    engine::Vector3 rotVel;  // Euler-angle velocities, degrees per second
    float fovVel = 0;
    float timeout = 0;
    float speedRatio = 1;

    CameraTransform() = default;
    // The camera's pose, no velocity.
    explicit CameraTransform(const MultiCamera& camera);
    // One blend step towards the camera's pose, written back to the camera; false once done.
    bool Interpolate(MultiCamera& camera, float speed, float timeMax, float dt);
    bool Interpolate(engine::Camera& camera, float speed, float timeMax, float dt);

   private:
    bool Step(engine::Vector3 camPos, engine::Quaternion camRot, float camFov, float speed, float timeMax, float dt);
  };

  using OnTransitionFinished = engine::Event<>::Handler;

  engine::Handle<MultiCamera> ViewCamera;
  float NormalTransitionSpeed = 0.5f;
  float NormalTransitionTimeMax = 1.0f;
  float FastTransitionSpeed = 0.2f;
  float FastTransitionTimeMax = 0.5f;
  bool FastTranslation = false;
  engine::Handle<CameraMode> ActivateModeOnStart;
  engine::Handle<engine::Transform> CameraTarget;
  engine::Handle<MultiCamerasConfig> TwoCamerasConfig;
  engine::Handle<MultiCamerasConfig> OneCameraConfig;

  static inline const engine::Vector3 PointBounds{0.1f, 0.1f, 0.1f};

  // The live manager, or null.
  static CameraManager* Instance() { return Find(); }

  CameraMode* SetMode(CameraMode* mode, bool fastTranslation = false);
  // Throws std::out_of_range for a type without a registered mode.
  CameraMode* SetMode(Modes::Type modeType, bool fastTranslation = false) override;
  CameraMode* GetCameraModeByType(Modes::Type type) const override;
  CameraMode* GetCurrentCameraMode() const override { return currMode.get(); }
  void ResetCameraMode() override { SetMode(ActivateModeOnStart.get(), false); }
  MultiCamera* viewCamera() const override { return ViewCamera.get(); }
  CameraMode* StartMode() const override { return ActivateModeOnStart.get(); }
  void SetStartMode(contracts::ICameraMode* mode) override { ActivateModeOnStart = dynamic_cast<CameraMode*>(mode); }
  // Adds the mode under its type (a second mode of a type throws) and deactivates its object.
  void RegisterMode(CameraMode* mode);
  void SetCameraTarget(engine::Transform* target) override;
  void SetDefaultConfiguration(Modes::Type type, const std::string& configuration);
  void SetCameraStatus(bool status);
  void RegisterTransitionCallback(const OnTransitionFinished& cb) { finishedCallbak.Add(cb); }
  void UnregisterTransitionCallback(const OnTransitionFinished& cb) { finishedCallbak.Remove(cb); }
  bool IsInCameraFrustrum(engine::Vector3 point) const;
  void SetMultiCamerasConfig(MultiCamerasConfig* conf) override;
  void SetMultiCamerasConfig(bool enableTwoCameras);
  float TransitionSpeed() const { return FastTranslation ? FastTransitionSpeed : NormalTransitionSpeed; }
  float TransitionTimeMax() const { return FastTranslation ? FastTransitionTimeMax : NormalTransitionTimeMax; }
  void Initialize() {}

  bool inTransition() const { return transition; }
  const CameraTransform& blendedPose() const { return oldModeTransform; }

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  std::map<Modes::Type, engine::Handle<CameraMode>> cameraModes;
  bool transition = false;
  engine::Handle<CameraMode> currMode;
  CameraTransform oldModeTransform;
  engine::Event<> finishedCallbak;
  engine::Handle<engine::GameObject> dummyTarget_;
};

}  // namespace Game::Character
