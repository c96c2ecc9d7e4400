/*
 * Flies projectiles from the muzzle to their explosion. The launcher takes a copy from the pool,
 * pushes it if needed and calls Init; from then on ballistic projectiles are moved by physics,
 * while homing ones are moved step by step in FixedUpdate. A contact leads through onHit, which
 * spawns the explosion and then calls DeInit to clear the state and return the object. Since
 * copies are reused, Init has to reset whatever the last flight left behind, and done_ keeps one
 * flight from hitting twice.
 */
#include "contracts/hit_entity.h"
#include "contracts/i_player.h"
#include "combat/ballistic_projectile.h"
#include "combat/explosion.h"
#include "combat/spawn_explosion.h"
#include "combat/homing_projectile.h"
#include "combat/player_stats.h"
#include "combat/range_weapon_projectile.h"
#include "combat/target_manager.h"
#include "core/pool_manager.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

using engine::Vector3;

namespace combat {
// Takes the explosion from the pool, or instantiates it when there is no pool. A negative force is
// not a strength but a choice of overload: the explosion is then initialised without a force
// argument. Nothing happens without a prefab or an Explosion component.
void SpawnExplosion(const engine::GameObject* prefab, Vector3 point, HitEntity* owner, float damage, float range,
                    float force) {
  if (!prefab) return;
  PoolManager* pool = PoolManager::instance();
  engine::GameObject* go = pool ? pool->GetFromPool(prefab, point, engine::Quaternion::identity())
                                : engine::Instantiate(prefab, point, engine::Quaternion::identity());
  Explosion* e = go ? go->GetComponent<Explosion>() : nullptr;
  if (!e) return;
  if (force < 0)
    e->Init(owner, damage, range);
  else
    e->Init(owner, damage, range, force);
}
}  // namespace combat

namespace {
// Looks only on the object itself, not on its parents.
HitEntity* EntityOf(engine::GameObject* go) { return go ? go->GetComponent<HitEntity>() : nullptr; }

// An object the pool does not take is deactivated, not destroyed.
void ReturnOrDestroy(engine::GameObject* go) {
  PoolManager* pool = PoolManager::instance();
  if (!pool || !pool->ReturnToPool(go)) go->SetActive(false);
}
}  // namespace

// ---- ballistic ----

void BallisticProjectile::SetTrailActive(bool on) {
  if (engine::TrailRenderer* t = Trail.get()) {
    // Old points are cleared on both switches; otherwise a reused trail could draw a streak from
    // the last impact to the new muzzle.
    t->Clear();
    t->emitting = on;
    t->set_enabled(on);
  }
}

void BallisticProjectile::Init(HitEntity* owner) { Init(owner, 0, -1, DamageType::Explosion, 0); }

void BallisticProjectile::Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage,
                               DamageType damageType, float damageReduction) {
  done_ = false;
  currentOwner = owner;
  HitDamageType = damageType;
  DefenceIgnorance = damageReduction;
  // Only exactly -1 keeps the value the copy already holds; 0 is a real value and sets the damage
  // to 0.
  if (explosionMaxDamage != -1) ExplosionDamage = explosionMaxDamage;
  if (projectileDamage != -1) ProjectileDamage = projectileDamage;
  finalExplosionDamage = ExplosionDamage;
  finalExplosionForce = ExplosionForce;
  // The player's upgrades go into the final values only. ExplosionDamage stays unscaled, so reuse
  // does not compound them: 100 with a multiplier of 1.5 gives 150 on each launch, not 225 on the
  // second.
  if (dynamic_cast<contracts::IPlayer*>(owner)) {
    finalExplosionDamage = ExplosionDamage * combat::GetPlayerStat(StatsList::ExplosionDamageMult);
    finalExplosionForce = ExplosionForce * combat::GetPlayerStat(StatsList::ExplosionForceMult);
  }
  if (!rigidBody) rigidBody = GetComponent<engine::Rigidbody>();
  SetTrailActive(true);
  PoolManager* pool = PoolManager::instance();
  // The trail is a pooled object of its own, parented to the projectile for the flight, so that
  // its particles can outlive the impact.
  if (DetachedTrail && pool) {
    engine::GameObject* trail = pool->GetFromPool(DetachedTrail.get());
    if (trail) {
      trail->transform()->SetParent(transform(), false);
      trail->transform()->set_localPosition(Vector3::zero());
      trail->transform()->set_localRotation(engine::Quaternion::identity());
      for (auto* ps : trail->GetComponentsInChildren<engine::ParticleSystem>()) ps->Play();
      // The callback runs later, when the trail may be gone, so it holds a handle and checks it
      // instead of keeping a raw pointer.
      engine::Handle<engine::GameObject> trailHandle = trail;
      float life = DetachedTrailLifeTime;
      pool->AddBeforeReturnEvent(gameObject(), [trailHandle, life](engine::GameObject*) {
        engine::GameObject* t = trailHandle.get();
        PoolManager* p = PoolManager::instance();
        if (!t || !p) return;
        // The trail must be unparented before the projectile goes back, or it would vanish along
        // with it. Emission stops, the particles already in the air fade out, and the trail
        // returns to the pool after its own delay.
        t->transform()->SetParent(nullptr, true);
        for (auto* ps : t->GetComponentsInChildren<engine::ParticleSystem>()) ps->Stop();
        // Leftover particles are cleared so that the next projectile does not start with them.
        p->AddBeforeReturnEvent(t, [](engine::GameObject* g) {
          for (auto* ps : g->GetComponentsInChildren<engine::ParticleSystem>()) ps->Clear();
        });
        p->ReturnToPoolWithDelay(t, life);
      });
    }
  }
}

void BallisticProjectile::HitTouched(const engine::Collision& c) {
  HitEntity* entity = EntityOf(c.gameObject);
  Vector3 point = c.contacts.empty() ? transform()->position() : c.contacts[0].point;
  Vector3 normal = c.contacts.empty() ? Vector3::zero() : c.contacts[0].normal;
  if (entity) entity->OnHit(HitDamageType, currentOwner.get(), ProjectileDamage, point, normal, DefenceIgnorance);
}

void BallisticProjectile::OnCollisionEnter(const engine::Collision& c) {
  if (done_) return;
  HitEntity* entity = EntityOf(c.gameObject);
  HitEntity* owner = currentOwner.get();
  // Friendly contact within the player's faction is ignored. done_ is still false here, so a later
  // contact can set the projectile off.
  if (entity && owner && entity->Faction == Faction::Player && owner->Faction == Faction::Player) return;
  // Set before the damage, so further contacts of the same flight are dropped.
  done_ = true;
  HitTouched(c);
  onHit();
}

// The explosion comes first because DeInit clears the owner and gives up the object whose position
// is used.
void BallisticProjectile::onHit() {
  combat::SpawnExplosion(ExplosionPrefab.get(), transform()->position(), currentOwner.get(), finalExplosionDamage,
                         ExplosionRange, finalExplosionForce);
  DeInit();
}

void BallisticProjectile::DeInit() {
  SetTrailActive(false);
  // The next launch adds its velocity to the body, so any speed left over would bend that shot.
  if (engine::Rigidbody* rb = rigidBody.get()) {
    rb->set_velocity(Vector3::zero());
    rb->set_angularVelocity(Vector3::zero());
  }
  currentOwner = nullptr;
  ReturnOrDestroy(gameObject());
}

// ---- homing ----

void HomingProjectile::SetTrailActive(bool on) {
  if (engine::TrailRenderer* t = Trail.get()) {
    t->Clear();
    t->emitting = on;
    t->set_enabled(on);
  }
}

void HomingProjectile::SetUp(HitEntity* owner, float explosionMaxDamage, float projectileDamage, DamageType type,
                             float reduction) {
  done_ = false;
  currentOwner = owner;
  HitDamageType = type;
  DefenceIgnorance = reduction;
  if (explosionMaxDamage != -1) ExplosionDamage = explosionMaxDamage;
  if (projectileDamage != -1) ProjectileDamage = projectileDamage;
  if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody>();
  if (!sphereCollider) sphereCollider = GetComponent<engine::SphereCollider>();
  SetTrailActive(true);
}

// Starts a guided flight in two legs: first to a point near the muzzle, then to the target or end
// position. The body turns kinematic because FixedUpdate sets its position itself.
void HomingProjectile::StartHoming() {
  engine::Transform* t = transform();
  startPosition = t->position();
  // FirstPoint is in the projectile's own axes: (0, 2, 3) means 2 units up and 3 forward of the
  // muzzle as it is turned.
  currentTargetPos = startPosition + t->right() * FirstPoint.x + t->up() * FirstPoint.y + t->forward() * FirstPoint.z;
  havePosition = true;
  homingToFirstPos = true;
  homingToTarget = false;
  homingStep = 0;
  isSimple = false;
  // Off during the first leg, so the projectile does not hit its launcher on the way out;
  // FixedUpdate switches it on at the first point.
  if (sphereCollider) sphereCollider->set_enabled(false);
  if (engine::Rigidbody* rb = rigidbody.get()) {
    rb->set_useGravity(false);
    rb->set_isKinematic(true);
  }
}

void HomingProjectile::Init(Vector3 position, HitEntity* owner, float explosionMaxDamage, float projectileDamage,
                            DamageType type, float reduction) {
  SetUp(owner, explosionMaxDamage, projectileDamage, type, reduction);
  endPosition = position;
  haveTarget = false;
  currentTarget = nullptr;
  StartHoming();
}

void HomingProjectile::Init(HitEntity* target, HitEntity* owner, float explosionMaxDamage, float projectileDamage,
                            DamageType type, float reduction) {
  SetUp(owner, explosionMaxDamage, projectileDamage, type, reduction);
  currentTarget = target;
  haveTarget = target != nullptr;
  if (target) endPosition = target->transform()->position();
  StartHoming();
}

void HomingProjectile::Init(HitEntity* owner) { Init(owner, 0, -1, DamageType::Explosion, 0); }

void HomingProjectile::Init(HitEntity* owner, float, float projectileDamage, DamageType, float) {
  done_ = false;
  currentOwner = owner;
  if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody>();
  if (!sphereCollider) sphereCollider = GetComponent<engine::SphereCollider>();
  SetTrailActive(true);
  startPosition = transform()->position();
  ProjectileDamage = projectileDamage;
  // Unguided flight: the launcher's push carries the projectile, and FixedUpdate only watches the
  // distance from the start.
  isSimple = true;
  homingToFirstPos = homingToTarget = haveTarget = havePosition = false;
  if (sphereCollider) sphereCollider->set_enabled(false);
}

void HomingProjectile::FixedUpdate() {
  engine::Transform* t = transform();
  float step = engine::Time::fixedDeltaTime();
  if (isSimple) {
    // The collider wakes once the projectile is 1.2 units from its start, clear of the muzzle.
    if (sphereCollider && (t->position() - startPosition).magnitude() >= 1.2f) sphereCollider->set_enabled(true);
    return;
  }
  // Moves along the line from the leg's start to the goal by the distance travelled so far. At
  // Speed 50 and a step of 0.02 that is 1 unit per step, so a goal 20 units away gives k = 0.05
  // after one step and 1 after twenty. Clamping prevents overshoot, and a goal at the start itself
  // gives 1 instead of a division by zero.
  auto advance = [&](Vector3 goal) {
    homingStep += step * Speed;
    float dist = (goal - startPosition).magnitude();
    float k = dist > 0 ? engine::Mathf::Clamp01(homingStep / dist) : 1.0f;
    Vector3 p = Vector3::Lerp(startPosition, goal, k);
    if (rigidbody) rigidbody->MovePosition(p);
    t->set_position(p);
    Vector3 look = goal - p;
    // On arrival the direction shrinks to zero and gives no rotation, so the last one is kept.
    if (look.sqrMagnitude() > 1e-8f) t->set_rotation(engine::Quaternion::LookRotation(look));
  };
  if (homingToFirstPos) {
    advance(currentTargetPos);
    // The second leg measures from here, so the start and the travelled distance must be reset
    // together.
    if ((t->position() - currentTargetPos).magnitude() < 0.1f) {
      homingToFirstPos = false;
      homingToTarget = true;
      startPosition = t->position();
      homingStep = 0;
      if (sphereCollider) sphereCollider->set_enabled(true);
    }
    return;
  }
  // A live target comes before the fixed end position. Its place is read anew each step while the
  // start and travelled distance carry on, so the line swings after a moving target.
  if (homingToTarget && haveTarget) {
    HitEntity* target = currentTarget.get();
    if (!target) return;
    advance(target->transform()->position() + target->NPCShootVectorOffset());
    return;
  }
  if (homingToTarget && havePosition) {
    advance(endPosition);
    if ((t->position() - endPosition).magnitude() < 0.01f) havePosition = false;
  }
}

void HomingProjectile::Hit(HitEntity* entity, Vector3 point, Vector3 normal) {
  // Collision and trigger contacts both end here, and only the first of a flight counts.
  if (done_) return;
  done_ = true;
  if (entity) entity->OnHit(DamageType::Explosion, currentOwner.get(), ProjectileDamage, point, normal, 0);
  onHit();
}

void HomingProjectile::OnCollisionEnter(const engine::Collision& c) {
  Vector3 point = c.contacts.empty() ? transform()->position() : c.contacts[0].point;
  Vector3 normal = c.contacts.empty() ? Vector3::zero() : c.contacts[0].normal;
  Hit(EntityOf(c.gameObject), point, normal);
}

void HomingProjectile::OnTriggerEnter(engine::Collider& other) {
  HitEntity* e = EntityOf(other.gameObject());
  // The owner's own trigger is passed through without ending the flight.
  if (e && e == currentOwner.get()) return;
  Hit(e, transform()->position(), -transform()->forward());
}

void HomingProjectile::onHit() {
  combat::SpawnExplosion(ExplosionPrefab.get(), transform()->position(), currentOwner.get(), ExplosionDamage,
                         ExplosionRange, -1);
  DeInit();
}

void HomingProjectile::DeInit() {
  SetTrailActive(false);
  if (engine::Rigidbody* rb = rigidbody.get()) {
    // A guided flight leaves the body kinematic and moved by position, so velocity is cleared only
    // on a body driven by physics.
    if (!rb->isKinematic()) {
      rb->set_velocity(Vector3::zero());
      rb->set_angularVelocity(Vector3::zero());
    }
  }
  if (sphereCollider) sphereCollider->set_enabled(false);
  currentOwner = nullptr;
  currentTarget = nullptr;
  homingToFirstPos = homingToTarget = haveTarget = havePosition = isSimple = false;
  ReturnOrDestroy(gameObject());
}

// ---- launcher ----

Projectile* RangeWeaponProjectile::Launch(Vector3 v, bool push) {
  // The member Projectile hides the class of the same name here, hence ::Projectile below. The
  // caller must still call Init on the result, which can be null.
  engine::GameObject* prefab = Projectile.get();
  if (!prefab) return nullptr;
  engine::Transform* m = Muzzle ? Muzzle.get() : transform();
  PoolManager* pool = PoolManager::instance();
  engine::GameObject* go = pool ? pool->GetFromPool(prefab, m->position(), m->rotation())
                                : engine::Instantiate(prefab, m->position(), m->rotation());
  if (!go) return nullptr;
  ::Projectile* p = go->GetComponent<::Projectile>();
  Vector3 base = BaseRigidbody ? BaseRigidbody->velocity() : Vector3::zero();
  // The velocity is independent of mass and includes that of the carrying body. With v = (0, 0,
  // 1), CurveRate 0.1 and ProjectileSpeedRate 30 it is base + (0, 3, 30), a slight upward arc.
  if (auto* rb = go->GetComponent<engine::Rigidbody>(); push && rb && !rb->isKinematic())
    rb->AddForce(base + (v + Vector3::up() * CurveRate) * ProjectileSpeedRate, engine::ForceMode::VelocityChange);
  return p;
}

void RangeWeaponProjectile::Attack(HitEntity* owner) {
  if (!PrepareAttack()) return;
  TargetManager* tm = TargetManager::Instance();
  if (!tm) return;
  Vector3 dir;
  const CastResult& r = tm->ShootFromCamera(owner, GetScatterVector(), dir, AttackDistance, this, true);
  Vector3 camPos = tm->CameraPosition();
  // With nothing hit, the aim is a point 100 units along the camera's shot direction, so the
  // muzzle still has something to converge on.
  Vector3 aim = r.TargetObject ? r.HitPosition : camPos + dir * 100.0f;
  HitEntity* hitEntity = r.HitEntity.get();
  // Too close for a flight: no projectile is launched, and the hit and explosion are applied at
  // the aim point with the template's values.
  if (r.RayLength < MinDistanceForShoot) {
    const engine::GameObject* prefab = Projectile.get();
    const ::Projectile* tpl = prefab ? prefab->GetComponent<::Projectile>() : nullptr;
    if (tpl) {
      if (hitEntity) hitEntity->OnHit(tpl->HitDamageType, WeaponOwner.get(), tpl->ProjectileDamage, aim, dir, 0);
      combat::SpawnExplosion(tpl->ExplosionPrefab.get(), aim, WeaponOwner.get(), tpl->ExplosionDamage,
                             tpl->ExplosionRange, tpl->ExplosionForce);
    }
  } else {
    Vector3 v = aim - MuzzlePosition();
    // The camera and the muzzle stand apart, so a near aim point can lie behind the muzzle. The
    // shot then follows the camera's direction instead of flying backwards.
    if (Muzzle && Vector3::Dot(v, Muzzle->forward()) < 0) v = dir;
    // The -1 keeps the explosion damage from the projectile, while the direct damage comes from
    // the weapon.
    if (::Projectile* p = Launch(v.normalized(), true))
      p->Init(WeaponOwner.get(), -1, Damage, WeaponDamageType, DefenceIgnorence);
  }
  OnShootAlarm(owner, nullptr);
}

void RangeWeaponProjectile::Attack(HitEntity* owner, Vector3 direction) {
  if (!PrepareAttack()) return;
  if (::Projectile* p = Launch(direction.normalized(), true))
    p->Init(WeaponOwner.get(), -1, Damage, WeaponDamageType, DefenceIgnorence);
  OnShootAlarm(owner, nullptr);
}

void RangeWeaponProjectile::HomingAttack(HitEntity* owner, Vector3 targetPosition) {
  if (!PrepareAttack()) return;
  // Launched without a push, since Init starts a guided flight that moves the projectile itself.
  if (::Projectile* p = Launch(Vector3::zero(), false))
    if (auto* h = dynamic_cast<HomingProjectile*>(p))
      h->Init(targetPosition, WeaponOwner.get(), -1, Damage, WeaponDamageType, DefenceIgnorence);
  OnShootAlarm(owner, nullptr);
}

void RangeWeaponProjectile::HomingAttack(HitEntity* owner, HitEntity* target) {
  if (!PrepareAttack()) return;
  if (target == owner) return;
  if (::Projectile* p = Launch(Vector3::zero(), false))
    if (auto* h = dynamic_cast<HomingProjectile*>(p))
      h->Init(target, WeaponOwner.get(), -1, Damage, WeaponDamageType, DefenceIgnorence);
  OnShootAlarm(owner, target);
}
