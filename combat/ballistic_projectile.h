#pragma once
// A rocket or grenade flying under physics; it explodes on its first contact.
#include "combat/projectile.h"

namespace engine {
class Rigidbody;
class ParticleSystem;
}  // namespace engine

class BallisticProjectile : public Projectile {
 public:
  engine::Handle<engine::GameObject> DetachedTrail;
  float DetachedTrailLifeTime = 0;
  engine::Handle<engine::Rigidbody> rigidBody;
  engine::Handle<HitEntity> currentOwner;
  float finalExplosionDamage = 0;
  float finalExplosionForce = 0;

  void onHit() override;
  void Init(HitEntity* owner) override;
  void Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage, DamageType damageType,
            float damageReduction) override;
  void DeInit() override;
  void OnCollisionEnter(const engine::Collision& c) override;
  void SetTrailActive(bool on);

 protected:
  // The entity of the touched collider takes the direct hit.
  void HitTouched(const engine::Collision& c);
  bool done_ = false;
};
