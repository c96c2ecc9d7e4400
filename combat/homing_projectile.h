/*
 * Holds the flight state of a guided projectile and offers four ways to launch it. The two
 * inherited Init forms name no destination; the two added ones take a point or an entity as well.
 * Contacts can arrive both as collisions and as trigger entries.
 */
#pragma once
// A missile that rises to a first waypoint, then flies to a point or follows an entity.
#include "combat/projectile.h"
#include "engine/math/vector3.h"

namespace engine {
class Rigidbody;
class SphereCollider;
}  // namespace engine

class HomingProjectile : public Projectile {
 public:
  engine::Vector3 FirstPoint;
  float Speed = 10;
  float homingStep = 0;
  engine::Handle<engine::Rigidbody> rigidbody;
  engine::Handle<HitEntity> currentOwner;
  engine::Vector3 currentTargetPos;
  engine::Vector3 endPosition;
  engine::Vector3 startPosition;
  engine::Handle<HitEntity> currentTarget;
  bool homingToFirstPos = false;
  bool homingToTarget = false;
  bool haveTarget = false;
  bool havePosition = false;
  engine::Handle<engine::SphereCollider> sphereCollider;
  bool isSimple = false;

  void onHit() override;
  void Init(HitEntity* owner) override;
  void Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage, DamageType damageType,
            float damageReduction) override;
  void Init(engine::Vector3 position, HitEntity* owner, float explosionMaxDamage, float projectileDamage,
            DamageType damageType, float damageReduction);
  // Both leading arguments have the same type, target first and owner second, so swapping them
  // still compiles.
  void Init(HitEntity* target, HitEntity* owner, float explosionMaxDamage, float projectileDamage,
            DamageType damageType, float damageReduction);
  void DeInit() override;
  void SetTrailActive(bool on);
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void FixedUpdate() override;

 private:
  // Takes the arguments the three longer Init forms have in common; the destination is not among
  // them.
  void SetUp(HitEntity* owner, float explosionMaxDamage, float projectileDamage, DamageType damageType,
             float damageReduction);
  void StartHoming();
  void Hit(HitEntity* entity, engine::Vector3 point, engine::Vector3 normal);
  bool done_ = false;
};
