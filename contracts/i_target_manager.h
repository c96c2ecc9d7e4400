#pragma once
// The scene's crosshair and rope sight (TargetManager), as other subsystems see them.
#include "core/seam.h"
#include "engine/math/vector3.h"

namespace contracts {

class ITargetManager {
 public:
  class Unconnected;
  virtual ~ITargetManager() = default;
  // The rope sight's point on the screen.
  virtual engine::Vector3 RopeAimPosition() const = 0;
  // With the auto aim on, the crosshair follows and colours its target unless the player fires.
  virtual void FollowAutoAimTarget(bool firing) = 0;
};

class ITargetManager::Unconnected final : public ITargetManager {
 public:
  engine::Vector3 RopeAimPosition() const override { return Skip(), engine::Vector3::zero(); }
  void FollowAutoAimTarget(bool) override { Skip(); }

 private:
  void Skip() const { core::seam_detail::NotConnected(logged_, "TargetManager", core::seam_detail::Level::Info); }
  mutable core::seam_detail::Notice logged_;
};

}  // namespace contracts
