/*
 * Turns the death of a damageable object into an explosion. OnDie clears the object away before it
 * starts the blast, and OnEnable revives a dead copy when it is used again.
 */
#include "combat/explosive_object.h"

#include "combat/spawn_explosion.h"
#include "core/pool_manager.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

void ExplosiveObject::Awake() {
  HitEntity::Awake();
  Initialization(true, false);
}

void ExplosiveObject::OnEnable() {
  // A pooled copy comes back whole.
  if (Dead) Initialization(true, false);
}

void ExplosiveObject::OnDie() {
  if (Dead) return;
  // Set before anything else, so a second OnDie during the event or the blast returns at once.
  Dead = true;
  if (!DiedEvent.empty()) DiedEvent.Invoke();
  // Place and owner are read now, because returning the object to the pool may change them.
  const engine::Vector3 at = transform()->position() + engine::Vector3::up() * ExplosionHeight;
  HitEntity* owner = LastHitOwner.get();
  // Out of the blast's way first, so it is not hit by its own explosion.
  PoolManager* pool = PoolManager::instance();
  if (!pool || !pool->ReturnToPool(gameObject())) gameObject()->SetActive(false);
  combat::SpawnExplosion(ExplosionPrefab.get(), at, owner, ExplosionDamage, ExplosionRange, ExplosionForce);
}

void ExplosiveObject::Bind() {
  engine::RegisterType<ExplosiveObject>("ExplosiveObject")
      .Base<HitEntity>()
      .Field("ExplosionPrefab", &ExplosiveObject::ExplosionPrefab)
      .Field("ExplosionDamage", &ExplosiveObject::ExplosionDamage)
      .Field("ExplosionRange", &ExplosiveObject::ExplosionRange)
      .Field("ExplosionForce", &ExplosiveObject::ExplosionForce)
      .Field("ExplosionHeight", &ExplosiveObject::ExplosionHeight);
}
