/*
 * Carries out a blast in one call and shows its effect separately. Init stores the strength, asks
 * ExplosionSFX for the effect, runs ExplosionProcess and gives the object back to the pool.
 * ExplosionProcess works out direction, force and damage for one collider at a time in the
 * current... fields, and the Explode... methods read them from there. Two lists keep an entity
 * with many colliders from being hurt more than once. The effect's timer runs on ExplosionSFX, so
 * it does not depend on the explosion object staying active.
 */
#include "combat/explosion.h"

#include <algorithm>

#include "contracts/hit_entity.h"
#include "contracts/i_human.h"
#include "combat/explosion_sfx.h"
#include "combat/humanoid_status_npc.h"
#include "contracts/i_point_sound_manager.h"
#include "contracts/i_vehicle_status.h"
#include "contracts/ragdoll_mark.h"
#include "combat/ragdoll_status.h"
#include "combat/ragdoll_wake_uper.h"
#include "core/pool_manager.h"
#include "core/props/pseudo_dynamic_object.h"
#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"

using engine::Vector3;

void Explosion::Init(HitEntity* initiator, const Ignored& ignored) {
  Init(initiator, MaxDamage, ExplosionRange, ignored);
}

void Explosion::Init(HitEntity* initiator, float maxDamage, float explosionRange, float explosionForce,
                     const Ignored& ignored) {
  // Must be set before the call below, because the whole blast happens inside it.
  MaxForce = explosionForce;
  Init(initiator, maxDamage, explosionRange, ignored);
}

// The other two forms end here. When it returns, the damage has been dealt and this object has
// been pooled or switched off, so callers must set everything up beforehand.
void Explosion::Init(HitEntity* initiator, float maxDamage, float explosionRange, const Ignored& ignored) {
  explosionInitiator = initiator;
  currentMaxDamage = MaxDamage = maxDamage;
  ExplosionRange = explosionRange;
  const Vector3 at = transform()->position();
  if (ExplosionSFX* sfx = ExplosionSFX::Instance())
    sfx->Emit(at, ExplosionFxPrefab.get());
  else
    engine::Log::Error("ExplosionSFX is not initialized");
  ExplosionProcess(ignored);
  oldLayersList.clear();
  PoolManager* pool = PoolManager::instance();
  // Without a pool, or if the pool does not take the object, switching it off still ends the
  // explosion.
  if (!pool || !pool->ReturnToPool(gameObject())) gameObject()->SetActive(false);
}

bool Explosion::OneOfThem(const Ignored& objects, const engine::GameObject* object) {
  for (engine::GameObject* o : objects) {
    if (!o) continue;
    // Walks up from the object to its root, so ignoring a character's or vehicle's top object also
    // spares the colliders beneath it.
    for (const engine::Transform* t = object->transform(); t; t = t->parent())
      if (t->gameObject() == o) return true;
  }
  return false;
}

void Explosion::ExplosionProcess(const Ignored& ignored) {
  explodedEntities.reserve(100);
  const Vector3 at = transform()->position();
  const auto colliders = engine::Physics::OverlapSphere(at, ExplosionRange, AffectedLayerMask);
  // A hit can destroy objects whose colliders come later in the list. Handles let the loop notice
  // that and skip them.
  std::vector<engine::Handle<engine::Collider>> found(colliders.begin(), colliders.end());
  for (const auto& h : found) {
    engine::Collider* c = h.get();
    if (!c || !c->gameObject()) continue;
    if (!ignored.empty() && OneOfThem(ignored, c->gameObject())) continue;
    currentTargetPos = c->ClosestPointOnBounds(at);
    currentDirection = currentTargetPos - at;
    currentDistance = currentDirection.magnitude();
    // When the centre lies inside the target's bounds there is no direction to normalise. Zero
    // avoids dividing by almost nothing, and KnockForce still gives a small lift.
    currentDirection = currentDistance < 0.00001f ? Vector3::zero() : currentDirection / currentDistance;
    // Strength falls linearly from the centre to the edge. With range 10, damage 100 and force
    // 1000, a target 2.5 away gets f = 0.75, so damage 75 and force 750.
    const float f = 1 - currentDistance / ExplosionRange;
    currentForce = MaxForce * f;
    currentDamage = currentMaxDamage * f;
    engine::Component* component = nullptr;
    switch (GetExplodableType(c, component)) {
      case ExplodableTypes::HitEntity: ExplodeHitEntity(component); break;
      case ExplodableTypes::BodyPartDMGReceiver: ExplodeBodyPart(component); break;
      case ExplodableTypes::PDO: ExplodePDO(component); break;
      case ExplodableTypes::Ragdoll: ExplodeRagdoll(component); break;
      case ExplodableTypes::RagdollReciever: ExplodeRagdollReciever(component); break;
      case ExplodableTypes::None:
      case ExplodableTypes::Rigidbody: break;
    }
  }
  // These hold raw pointers that are meant for comparison within one blast, so they must not
  // survive into the next use of this object.
  explodedEntities.clear();
  explodedRagdollStatus.clear();
}

// The first match wins, so the order matters: an object that is both a PseudoDynamicObject and a
// HitEntity is treated as a prop and takes no damage here. Only the collider's own object is
// searched, not its parents.
ExplodableTypes Explosion::GetExplodableType(engine::Collider* collider, engine::Component*& component) {
  engine::GameObject* go = collider->gameObject();
  if ((component = go->GetComponent<PseudoDynamicObject>())) return ExplodableTypes::PDO;
  if ((component = go->GetComponent<BodyPartDamageReciever>())) return ExplodableTypes::BodyPartDMGReceiver;
  if ((component = go->GetComponent<RagdollDamageReciever>())) return ExplodableTypes::RagdollReciever;
  if ((component = go->GetComponent<HitEntity>())) return ExplodableTypes::HitEntity;
  if ((component = go->GetComponent<RagdollMark>())) return ExplodableTypes::Ragdoll;
  component = nullptr;
  return ExplodableTypes::None;
}

bool Explosion::TargetIsBlocked(Vector3 target) const {
  // A mask of 0 turns cover off. Triggers do not count as cover.
  return ExplosionBlockerLayerMask != 0 &&
         engine::Physics::Linecast(transform()->position(), target, ExplosionBlockerLayerMask,
                                   engine::QueryTriggerInteraction::Ignore);
}

Vector3 Explosion::KnockForce(float multiplier) const {
  // The added unit vector lifts the target a little even if the direction is zero. Direction (1,
  // 0, 0), force 750 and multiplier 1 give (750, 1, 0).
  return currentDirection * currentForce * multiplier + Vector3::up();
}

void Explosion::ExplodeHitEntity(engine::Component* component) {
  auto* entity = dynamic_cast<HitEntity*>(component);
  if (!entity || !entity->enabled()) return;
  if (std::find(explodedEntities.begin(), explodedEntities.end(), entity) != explodedEntities.end()) return;
  // The entity is not yet listed at this point, so if one collider is behind cover, another that
  // is exposed can still let the hit through.
  if (TargetIsBlocked(currentTargetPos)) return;
  // OnHit may destroy the entity, so the handle is checked before the pointer is used again.
  engine::Handle<HitEntity> alive(entity);
  entity->OnHit(DamageType, explosionInitiator.get(), currentDamage, currentTargetPos, currentDirection, 0);
  if (!alive) return;
  explodedEntities.push_back(entity);
  // With this off, damage is all the entity gets: the knock-downs and pushes below are skipped,
  // those for vehicles included.
  if (!ChangeHumanOnRagdoll) return;
  if (auto* human = dynamic_cast<contracts::IHuman*>(entity)) {
    ExplodeHuman(human);
  } else if (auto* npc = dynamic_cast<HumanoidStatusNPC*>(entity)) {
    ExplodeNPC(npc);
  } else if (auto* ragdoll = dynamic_cast<RagdollStatus*>(entity)) {
    // The first listed body takes the push; a ragdoll without a list falls back on the body of its
    // own object.
    engine::Rigidbody* body = ragdoll->rigidbodies.empty() ? ragdoll->GetComponent<engine::Rigidbody>()
                                                           : ragdoll->rigidbodies.front().get();
    ExplodeRigidbody(body, ForceMultipliers.ragdoll);
  } else if (dynamic_cast<contracts::IVehicleStatus*>(entity)) {
    auto* body = entity->GetComponentInParent<engine::Rigidbody>();
    if (!body) return;
    const float m = ForceMultipliers.car;
    // A random upward share makes vehicles react differently. For direction (1, 0, 0), r = 0.4, m
    // = 1 and force 750 the push is (750, 300, 0).
    const float r = engine::Random::Range(0.3f, 1.0f);
    const Vector3 force = (currentDirection + Vector3::up() * r) * (m * currentForce);
    const float s = currentDirection.y < 0 ? 1.0f : -1.0f;
    // The axis is level and at right angles to the push, and s reverses the turn when the target
    // lies below the centre. Scaling by mass makes up for heavier vehicles being harder to spin.
    const Vector3 torque = Vector3::Cross(currentDirection, Vector3::up()) * (m * currentForce * s * body->mass());
    ExplodeRigidbody(body, force, torque);
  }
}

void Explosion::ExplodeHuman(contracts::IHuman* human) {
  // Checked after OnHit, so a human already marked dead by this hit is not replaced here. The
  // damage stands either way.
  if (human->Body().Dead || human->RDExpInvul()) return;
  human->ReplaceOnRagdoll(true, KnockForce(ForceMultipliers.human), false);
}

void Explosion::ExplodeNPC(HumanoidStatusNPC* npc) {
  if (npc->Dead || !npc->Ragdollable) return;
  npc->ReplaceOnRagdoll(true, KnockForce(ForceMultipliers.human));
}

void Explosion::ExplodeRigidbody(engine::Component* component, Vector3 force, Vector3 torgue) {
  if (TargetIsBlocked(currentTargetPos)) return;
  auto* body = dynamic_cast<engine::Rigidbody*>(component);
  // Bodies lighter than MinMassToBeExploded are not pushed, and a null component ends here too.
  if (!body || body->mass() < MinMassToBeExploded) return;
  body->AddForce(force, engine::ForceMode::Impulse);
  // A zero or negligible torque is not applied, which lets the multiplier form share this code by
  // passing zero.
  if (torgue.sqrMagnitude() >= 1e-10f) body->AddTorque(torgue, engine::ForceMode::Impulse);
}

void Explosion::ExplodeRigidbody(engine::Component* component, float multiplier) {
  ExplodeRigidbody(component, currentDirection * currentForce * multiplier, Vector3::zero());
}

void Explosion::ExplodeBodyPart(engine::Component* component) {
  auto* part = dynamic_cast<BodyPartDamageReciever*>(component);
  // Several parts can lead to the same entity. The first one that gets through sets the damage, at
  // its own distance, and explodedEntities stops the rest.
  if (part && part->RerouteEntity) ExplodeHitEntity(part->RerouteEntity.get());
}

void Explosion::ExplodePDO(engine::Component* component) {
  auto* prop = dynamic_cast<PseudoDynamicObject*>(component);
  if (!prop || TargetIsBlocked(currentTargetPos)) return;
  // A prop takes no damage; it is swapped for its moving form and given the push.
  prop->ReplaceOnDynamic(currentDirection * currentForce * ForceMultipliers.PDO, Vector3::zero());
}

void Explosion::ExplodeRagdoll(engine::Component* component) {
  if (!component) return;
  // The wake-up of the ragdoll that was hit (under its marked object), not of the explosion's own
  // object.
  RagdollWakeUper* wakeUp = component->GetComponentInChildren<RagdollWakeUper>(true);
  if (!wakeUp) wakeUp = component->GetComponentInParent<RagdollWakeUper>(true);
  if (wakeUp) wakeUp->SetRagdollWakeUpStatus(false);
  // No list is consulted here, so each marked collider with a body of its own gets its own push.
  ExplodeRigidbody(component->GetComponent<engine::Rigidbody>(), ForceMultipliers.ragdoll);
}

void Explosion::ExplodeRagdollReciever(engine::Component* component) {
  auto* reciever = dynamic_cast<RagdollDamageReciever*>(component);
  RagdollStatus* status = reciever ? reciever->RdStatus.get() : nullptr;
  if (!status) return;
  if (std::find(explodedRagdollStatus.begin(), explodedRagdollStatus.end(), status) != explodedRagdollStatus.end()) return;
  // Listed before the hit is tried, so the first receiver found settles the matter for the whole
  // ragdoll, cover included.
  explodedRagdollStatus.push_back(status);
  ExplodeHitEntity(status);
}

void ExplosionSFX::Awake() {
  SceneSingleton::Awake();
  emmiters.clear();
  // Passing true also picks up particle systems on inactive children.
  for (auto* p : GetComponentsInChildren<engine::ParticleSystem>(true)) emmiters.emplace_back(p);
}

void ExplosionSFX::Emit(Vector3 pos, engine::GameObject* prefub, const std::shared_ptr<engine::AudioClip>& customSound,
                        float customVolume) {
  ExplosionPrefab = prefub;
  // A scene without its point sounds stays silent (no error per blast).
  if (auto* sounds = core::Seam<contracts::IPointSoundManager>::Find()) {
    if (customSound)
      sounds->PlaySoundAtPoint(pos, customSound, customVolume);
    else
      sounds->PlaySoundAtPoint(pos, TypeOfSound::Explosion);
  }
  // Without a template the shared particle systems are moved to the point, so a second blast soon
  // after takes them along to its own place.
  if (!prefub) {
    transform()->set_position(pos);
    for (const auto& e : emmiters)
      if (e) e->Play();
    return;
  }
  StartCoroutine(ShowCopy(engine::Handle<engine::GameObject>(prefub), pos));
}

engine::Routine ExplosionSFX::ShowCopy(engine::Handle<engine::GameObject> prefab, Vector3 pos) {
  // The template is held by handle and may have gone by the time this runs.
  if (!prefab) co_return;
  engine::GameObject* copy = PoolManager::Instance().GetFromPool(prefab.get(), pos, engine::Quaternion::identity());
  if (!copy) co_return;
  // The copy may be destroyed during the wait, so it is looked up again before being returned.
  engine::Handle<engine::GameObject> held(copy);
  co_await engine::WaitForSeconds(PrefabDestructTime);
  if (engine::GameObject* go = held.get()) PoolManager::Instance().ReturnToPool(go);
}

void Explosion::Bind() {
  engine::RegisterType<Explosion>("Explosion")
      .Field("AffectedLayerMask", &Explosion::AffectedLayerMask)
      .Field("ExplosionBlockerLayerMask", &Explosion::ExplosionBlockerLayerMask)
      .Field("ExplosionFxPrefab", &Explosion::ExplosionFxPrefab)
      .Field("ExplosionRange", &Explosion::ExplosionRange)
      .Field("MaxDamage", &Explosion::MaxDamage)
      .Field("DamageType", &Explosion::DamageType)
      .Field("MinDamageToReplaceHumanOnRagdoll", &Explosion::MinDamageToReplaceHumanOnRagdoll)
      .Field("ChangeHumanOnRagdoll", &Explosion::ChangeHumanOnRagdoll)
      .Field("MaxForce", &Explosion::MaxForce)
      .Field("ForceMultipliers", &Explosion::ForceMultipliers);
}

void ExplosionSFX::Bind() {
  engine::RegisterType<ExplosionSFX>("ExplosionSFX").Field("PrefabDestructTime", &ExplosionSFX::PrefabDestructTime);
}
