#pragma once
// Who the player is today (PlayerManager), as other subsystems see it.
#include "core/seam.h"

class HitEntity;
namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace contracts {

class IPlayerManager {
 public:
  class Unconnected;
  virtual ~IPlayerManager() = default;
  // The current player as a hit entity, or null.
  virtual HitEntity* CurrentPlayerEntity() = 0;
  // The current player's body, or null.
  virtual engine::Rigidbody* PlayerRigidbody() = 0;
  // What enemies should attack: the player's current ragdoll while knocked down, else the player.
  virtual HitEntity* PlayerAsTarget() const = 0;
  virtual bool IsGettingInOrOut() const = 0;
  // The obstacle layers of the player's movement controller; 0 without one.
  virtual int PlayerObstaclesLayerMask() const = 0;
  // Line of sight from the player (false without a player).
  virtual bool OnPlayerSignline(const engine::Transform& target) const = 0;
  virtual bool OnPlayerSignline(const HitEntity& target, float maxDistance) const = 0;
};

class IPlayerManager::Unconnected final : public IPlayerManager {
 public:
  HitEntity* CurrentPlayerEntity() override { return Skip(), nullptr; }
  engine::Rigidbody* PlayerRigidbody() override { return Skip(), nullptr; }
  HitEntity* PlayerAsTarget() const override { return Skip(), nullptr; }
  bool IsGettingInOrOut() const override { return Skip(), false; }
  int PlayerObstaclesLayerMask() const override { return Skip(), 0; }
  bool OnPlayerSignline(const engine::Transform&) const override { return Skip(), false; }
  bool OnPlayerSignline(const HitEntity&, float) const override { return Skip(), false; }

 private:
  void Skip() const { core::seam_detail::NotConnected(logged_, "PlayerManager", core::seam_detail::Level::Info); }
  mutable core::seam_detail::Notice logged_;
};

}  // namespace contracts
