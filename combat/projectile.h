/*
 * Gives weapons one interface to their projectiles: Init prepares a launched copy, onHit ends its
 * flight and DeInit puts it out of use until the next launch.
 */
#pragma once
// Root of the pooled projectiles launched by projectile weapons.
#include "contracts/damage_type.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class HitEntity;
namespace engine {
class TrailRenderer;
}

class Projectile : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> ExplosionPrefab;
  engine::Handle<engine::TrailRenderer> Trail;
  float ExplosionRange = 0;
  // Init can overwrite this on a copy, so a reused one may differ from its template.
  float ExplosionDamage = 0;
  float ExplosionForce = 0;
  float ProjectileDamage = 0;
  DamageType HitDamageType = DamageType::Explosion;
  float DefenceIgnorance = 0;

  virtual void onHit() = 0;
  virtual void Init(HitEntity* owner) = 0;
  // −1 for a damage keeps the template's value.
  virtual void Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage, DamageType damageType,
                    float damageReduction) = 0;
  virtual void DeInit() = 0;
};
