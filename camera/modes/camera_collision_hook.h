#pragma once
// What the camera modes ask of the camera collision system: the allowed camera distance and look-at
// ratio for a wanted pose, and its tuning values. The collision component registers itself here;
// without one the view is taken as free and the collision store's default values apply.
#include "engine/math/vector3.h"

namespace Game::Character {

class ICameraCollision {
 public:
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

  // The registered collision system, or none.
  static ICameraCollision* Instance() { return instance_; }
  static void Register(ICameraCollision* c) { instance_ = c; }
  static void Unregister(ICameraCollision* c) {
    if (instance_ == c) instance_ = nullptr;
  }

  // The collision store's defaults, used while no collision system exists.
  static constexpr float kDefaultHeadOffset = 1.6f;
  static constexpr float kDefaultClipSpeed = 0.05f;
  static constexpr float kDefaultReturnSpeed = 0.4f;
  static constexpr float kDefaultTargetClipSpeed = 0.1f;
  static constexpr float kDefaultReturnTargetSpeed = 0.1f;

 private:
  static inline ICameraCollision* instance_ = nullptr;
};

}  // namespace Game::Character
