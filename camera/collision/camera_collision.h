#pragma once
// The camera's collision service: how far the camera may stand behind the look-at point and how far
// the look-at point may lie from the head before something blocks it, by one of three algorithms.
// Also pulls the near clip plane in when the camera comes close to geometry.
#include <memory>
#include <string_view>

#include "camera/collision/simple_collision.h"
#include "camera/collision/spherical_collision.h"
#include "camera/collision/target_collision.h"
#include "camera/collision/volumetric_collision.h"
#include "contracts/i_camera_collision.h"
#include "camera/multi_camera/multi_camera.h"
#include "core/scene_singleton.h"

namespace Game::Character {

class CameraCollision : public core::SceneSingleton<CameraCollision>, public contracts::ICameraCollision {
 public:
  static constexpr float DistanceToSwitchNearClipPlanes = 2.0f;
  static constexpr float LowDistanceNearClipPlanes = 0.07f;

  static CameraCollision* Instance() { return Find(); }

  CameraCollision() = default;
  // A copy builds its own algorithms when it wakes.
  CameraCollision(const CameraCollision& o)
      : SceneSingleton(o), contracts::ICameraCollision(o), unityCamera(o.unityCamera), config(o.config) {}

  engine::Handle<MultiCamera> unityCamera;
  engine::Handle<Config> config;
  bool Enabled = false;

  void ProcessCollision(engine::Vector3 cameraTarget, engine::Vector3 targetHead, engine::Vector3 dir, float distance,
                        float& collisionTarget, float& collisionDistance) override;
  float GetClipSpeed() const override { return Value("ClipSpeed", kDefaultClipSpeed); }
  float GetReturnSpeed() const override { return Value("ReturnSpeed", kDefaultReturnSpeed); }
  float GetTargetClipSpeed() const override { return Value("TargetClipSpeed", kDefaultTargetClipSpeed); }
  float GetReturnTargetSpeed() const override { return Value("ReturnTargetSpeed", kDefaultReturnTargetSpeed); }
  float GetRaycastTolerance() const { return Value("RaycastTolerance", 0.5f); }
  float GetHeadOffset() const override { return Value("HeadOffset", kDefaultHeadOffset); }
  void SetEnabled(bool enabled) override { Enable(enabled); }

  // The algorithm of that name ("Simple", "Spherical", "Volumetric"), or none.
  ViewCollision* GetCollisionAlgorithm(std::string_view name) const;
  ViewCollision::CollisionClass GetCollisionClass(const engine::Collider* collider) const;
  void SetCollisionConfig(const std::string& modeName);
  void Enable(bool status) { Enabled = status; }
  void ControllCameraNearClipPlanes(float collisionDistance);
  float CurrentNearClipPlane() const { return cameraNearClipPlanes; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  float Value(std::string_view key, float fallback) const { return config ? config->GetFloat(key) : fallback; }
  std::unique_ptr<TargetCollision> targetCollision;
  std::unique_ptr<SimpleCollision> simpleCollision;
  std::unique_ptr<VolumetricCollision> volumetricCollision;
  std::unique_ptr<SphericalCollision> sphericalCollision;
  float standartNeapClipPlane = 0;
  float cameraNearClipPlanes = 0;
};

}  // namespace Game::Character
