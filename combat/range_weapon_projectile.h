/*
 * Overrides two of RangedWeapon's attacks and adds homing ones; the inherited attack on a victim
 * ends in the overridden directional attack.
 */
#pragma once
// A gun that launches pooled projectiles instead of casting a ray.
#include "combat/ranged_weapon.h"

class Projectile;
namespace engine {
class Rigidbody;
}

class RangeWeaponProjectile : public RangedWeapon {
 public:
  static constexpr int MinDistanceForShoot = 1;

  // Hides the class of the same name in this scope, hence ::Projectile in Launch.
  engine::Handle<engine::GameObject> Projectile;
  float ProjectileSpeedRate = 50;
  float CurveRate = 0;
  engine::Handle<engine::Rigidbody> BaseRigidbody;

  void Attack(HitEntity* owner) override;
  void Attack(HitEntity* owner, engine::Vector3 direction) override;
  using RangedWeapon::Attack;
  void HomingAttack(HitEntity* owner, engine::Vector3 targetPosition);
  void HomingAttack(HitEntity* owner, HitEntity* target);

 private:
  ::Projectile* Launch(engine::Vector3 velocityDirection, bool push);
};
