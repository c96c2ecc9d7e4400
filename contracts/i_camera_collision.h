#pragma once
// What the camera modes ask of the camera collision system (CameraCollision): the allowed camera
// distance and look-at ratio for a wanted pose, and its tuning values. Without one connected the
// view is taken as free and the collision store's default values apply.
#include "core/seam.h"
#include "engine/math/vector3.h"

namespace contracts {

class ICameraCollision {
 public:
  class Unconnected;
  virtual ~ICameraCollision() = default;
  // For the look-at point, the head pivot, the view direction and the wanted distance: the free
  // share of the space between the head and the look-at point (0..1) and the allowed distance.
  virtual void ProcessCollision(engine::Vector3 cameraTarget, engine::Vector3 targetHead, engine::Vector3 dir,
                                float distance, float& collisionTarget, float& collisionDistance) = 0;
  virtual float GetHeadOffset() const = 0;
  virtual float GetClipSpeed() const = 0;
  virtual float GetReturnSpeed() const = 0;
  virtual float GetTargetClipSpeed() const = 0;
  virtual float GetReturnTargetSpeed() const = 0;
  virtual void SetEnabled(bool enabled) = 0;

  // The collision store's defaults, used while no collision system exists.
  static constexpr float kDefaultHeadOffset = 1.6f;
  static constexpr float kDefaultClipSpeed = 0.05f;
  static constexpr float kDefaultReturnSpeed = 0.4f;
  static constexpr float kDefaultTargetClipSpeed = 0.1f;
  static constexpr float kDefaultReturnTargetSpeed = 0.1f;
};

// A free view with the default tuning.
class ICameraCollision::Unconnected final : public ICameraCollision {
 public:
  void ProcessCollision(engine::Vector3, engine::Vector3, engine::Vector3, float distance, float& collisionTarget,
                        float& collisionDistance) override {
    collisionTarget = 1;
    collisionDistance = distance;
  }
  float GetHeadOffset() const override { return kDefaultHeadOffset; }
  float GetClipSpeed() const override { return kDefaultClipSpeed; }
  float GetReturnSpeed() const override { return kDefaultReturnSpeed; }
  float GetTargetClipSpeed() const override { return kDefaultTargetClipSpeed; }
  float GetReturnTargetSpeed() const override { return kDefaultReturnTargetSpeed; }
  void SetEnabled(bool) override {}
};

}  // namespace contracts
