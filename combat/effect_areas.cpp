/*
 * Runs area effects and the visuals that go with them. An area's Activate fills the collider list
 * by an overlap query, after which trigger events maintain it. The growing area then resizes its
 * sphere in fixed steps, and the damage area maps colliders to entities and hits them on a timer.
 * Both run the parent's version before their own work, since they build on the flag, list or
 * collider it sets. AreaVFX keeps its own radius, separate from the area's.
 */
#include <algorithm>

#include "contracts/hit_entity.h"
#include "combat/area_vfx.h"
#include "contracts/base_fx.h"
#include "combat/base_game_objects_vfx.h"
#include "contracts/base_particles_vfx.h"
#include "combat/damage_over_time_area.h"
#include "combat/effect_area.h"
#include "combat/effect_growing_area.h"
#include "combat/ragdoll_status.h"
#include "engine/base/log.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

using engine::Vector3;

// Timed visuals.

void BaseGameObjectsVFX::StartEffect() {
  ActivateFX();
  BaseFX::StartEffect();
}

void BaseGameObjectsVFX::StopEffect() {
  DeactivateFX();
  BaseFX::StopEffect();
}

void BaseGameObjectsVFX::ActivateFX() {
  for (const auto& g : GameObjects)
    if (g) g->SetActive(true);
}

void BaseGameObjectsVFX::DeactivateFX() {
  for (const auto& g : GameObjects)
    if (g) g->SetActive(false);
}

void AreaVFX::Start() {
  defaultRadius = SampleCollider ? SampleCollider->radius() : (StartFromMin ? MinRadius : MaxRadius);
  currRadius = defaultRadius;
  particleSystems.clear();
  for (const auto& g : GameObjects)
    if (g)
      if (auto* p = g->GetComponent<engine::ParticleSystem>()) particleSystems.emplace_back(p);
  if (!particleSystems.empty()) ps = particleSystems.front();
  if (DebugLog_AreaVFX && DebugLog) engine::Log::Info("AreaVFX " + gameObject()->name() + " started");
  SetAreaRadius(currRadius);
  effectIsActive = true;
}

void AreaVFX::SetAreaRadius(float r) {
  // A zero multiplier leaves that axis at scale 1 instead of flattening it: multipliers (2, 0, 2)
  // at radius 3 give scale (6, 1, 6).
  auto axis = [r](float m) { return m == 0 ? 1.0f : m * r; };
  const Vector3 scale{axis(ScaleMultiplier.x), axis(ScaleMultiplier.y), axis(ScaleMultiplier.z)};
  for (const auto& p : particleSystems)
    if (p) p->transform()->set_localScale(scale);
}

void AreaVFX::AutoChangeSize() {
  // The range is tested before the step, so the radius may end up to one step outside and then
  // holds: with a maximum of 5 and 0.2 per step, 4.9 becomes 5.1 and stays. A negative rate passes
  // MinRadius in the same way.
  if (GrowPerSecond != 0 && MinRadius <= currRadius && currRadius <= MaxRadius)
    currRadius += GrowPerSecond * engine::Time::fixedDeltaTime();
  SetAreaRadius(currRadius);
}

void AreaVFX::StopParticleSystems() {
  for (const auto& p : particleSystems)
    if (p) p->Stop();
}

void AreaVFX::FixedUpdate() {
  if (!effectIsActive) return;
  CheckAutoStop();
  // Checked again because CheckAutoStop may have ended the effect, and a stopped effect is not
  // resized.
  if (!effectIsActive) return;
  if (SampleCollider) {
    currRadius = SampleCollider->radius();
    SetAreaRadius(currRadius);
  } else {
    AutoChangeSize();
  }
}

// Effect areas.

bool EffectArea::OnAffectedLayer(const engine::Collider& c) const {
  return (AffectedLayers & (1 << c.gameObject()->layer())) != 0;
}

void EffectArea::Awake() {
  if (!TriggerCollider) TriggerCollider = GetComponent<engine::Collider>();
  if (engine::Collider* t = TriggerCollider.get()) {
    t->set_isTrigger(true);
    t->set_enabled(false);
  }
  if (BaseFX* fx = VisualEffects.get()) {
    fx->EffectDuration = EffectDuration;
    fx->StartEffect();
  }
}

void EffectArea::OnEnable() {
  // A duration below 0.001 means open-ended, so the area follows its object's enabled state; a
  // timed one waits for an explicit Activate.
  if (EffectDuration < 0.001f) Activate();
}

void EffectArea::OnDisable() {
  if (EffectDuration < 0.001f) Deactivate();
}

void EffectArea::Activate(HitEntity* initiator) {
  // Stored before the virtual Activate so that overrides can already see it. On an active area
  // Activate returns early, yet the initiator is still replaced and later ticks are credited to
  // the new one.
  areaInitiator = initiator;
  Activate();
}

void EffectArea::Activate() {
  if (effectIsActive) return;
  effectIsActive = true;
  activationTime = engine::Time::time();
  if (engine::Collider* t = TriggerCollider.get()) t->set_enabled(true);
  // Takes in colliders that were inside before the trigger was enabled. An enter event for the
  // same one adds no second entry, as duplicates are dropped. StartEffect follows because its log
  // reads this list.
  UpdateAffectedColliders(CheckTrigger(TriggerCollider.get()), false);
  StartEffect();
  if (BaseFX* fx = VisualEffects.get()) fx->StartEffect();
}

void EffectArea::Deactivate() {
  if (!effectIsActive) return;
  if (engine::Collider* t = TriggerCollider.get()) t->set_enabled(false);
  affectedColliders.clear();
  // Cleared before StopEffect and the visuals, so a nested Deactivate from either returns at once.
  effectIsActive = false;
  StopEffect();
  if (BaseFX* fx = VisualEffects.get()) fx->StopEffect();
}

void EffectArea::StartEffect() {
  if (!DebugLog) return;
  std::string names;
  for (engine::Collider* c : affectedColliders) names += c->gameObject()->name() + " ";
  engine::Log::Info("EffectArea " + gameObject()->name() + ": " + names);
}

std::vector<engine::Collider*> EffectArea::CheckTrigger(engine::Collider* trigger) {
  const Vector3 at = transform()->position();
  if (auto* s = dynamic_cast<engine::SphereCollider*>(trigger))
    return engine::Physics::OverlapSphere(at + s->center(), s->radius(), AffectedLayers);
  if (auto* b = dynamic_cast<engine::BoxCollider*>(trigger))
    return engine::Physics::OverlapBox(at + b->center(), b->bounds().extents(), transform()->rotation(), AffectedLayers);
  if (auto* c = dynamic_cast<engine::CapsuleCollider*>(trigger)) {
    Vector3 axis = c->direction() == 0 ? Vector3::right() : c->direction() == 1 ? Vector3::up() : Vector3::forward();
    const Vector3 mid = at + c->center();
    // Distance from the middle to each end sphere's centre: height 4 and radius 1 give 4 / 2 - 1 =
    // 1, so the caps reach 2 each way.
    const Vector3 half = axis * (c->height() / 2 - c->radius());
    return engine::Physics::OverlapCapsule(mid + half, mid - half, c->radius(), AffectedLayers);
  }
  // Reached for a null trigger or another shape: a sphere of radius 1 around the object is used
  // instead.
  return engine::Physics::OverlapSphere(at, 1, AffectedLayers);
}

void EffectArea::UpdateAffectedColliders(engine::Collider* c, bool remove) {
  if (!c) return;
  // Removal comes before the ignore test, so a collider ignored after it was added can still be
  // taken out.
  if (remove) {
    std::erase(affectedColliders, c);
    return;
  }
  if (std::find(ignoreColliders.begin(), ignoreColliders.end(), c) != ignoreColliders.end()) return;
  if (std::find(affectedColliders.begin(), affectedColliders.end(), c) != affectedColliders.end()) return;
  affectedColliders.push_back(c);
}

void EffectArea::UpdateAffectedColliders(const std::vector<engine::Collider*>& cs, bool remove) {
  for (engine::Collider* c : cs) UpdateAffectedColliders(c, remove);
}

void EffectArea::OnTriggerEnter(engine::Collider& other) {
  if (OnAffectedLayer(other)) UpdateAffectedColliders(&other, false);
}

void EffectArea::OnTriggerExit(engine::Collider& other) {
  if (OnAffectedLayer(other)) UpdateAffectedColliders(&other, true);
}

void EffectArea::FixedUpdate() {
  if (effectIsActive && EffectDuration != 0 && engine::Time::time() - activationTime >= EffectDuration) Deactivate();
}

void EffectGrowingArea::Awake() {
  EffectArea::Awake();
  defaultRadius = StartFromMin ? MinRadius : MaxRadius;
  // Needs the base Awake to have resolved TriggerCollider. With a trigger of another shape the
  // handle is null and SetAreaRadius does nothing, though currRadius still changes.
  sphereTriggerCollider = dynamic_cast<engine::SphereCollider*>(TriggerCollider.get());
  currRadius = defaultRadius;
  SetAreaRadius(currRadius);
}

void EffectGrowingArea::SetAreaRadius(float radius) {
  if (engine::SphereCollider* s = sphereTriggerCollider.get()) s->set_radius(radius);
}

void EffectGrowingArea::AutoChangeSize() {
  if (GrowPerSecond != 0 && MinRadius <= currRadius && currRadius <= MaxRadius) {
    currRadius += GrowPerSecond * engine::Time::fixedDeltaTime();
    SetAreaRadius(currRadius);
  }
}

void EffectGrowingArea::Activate() {
  // Read before the base call sets the flag; otherwise a fresh start would look like a repeat and
  // the radius would not be reset.
  const bool was = effectIsActive;
  EffectArea::Activate();
  if (was) return;
  currRadius = defaultRadius;
  SetAreaRadius(currRadius);
}

void EffectGrowingArea::FixedUpdate() {
  EffectArea::FixedUpdate();
  if (effectIsActive) AutoChangeSize();
}

// Damage over time.

void DamageOverTimeArea::Activate() {
  const bool was = effectIsActive;
  EffectGrowingArea::Activate();
  if (was) return;
  UpdateAffectedHitEntities();
  // The first tick comes at the first step after activation.
  lastTicTime = engine::Time::time() - TicPeriod;
}

void DamageOverTimeArea::Deactivate() {
  const bool was = effectIsActive;
  EffectGrowingArea::Deactivate();
  if (was) affectedHitEntities.clear();
}

void DamageOverTimeArea::UpdateAffectedHitEntities(HitEntity* entity, bool remove) {
  // A body part stands for its RerouteEntity, so several colliders of one body end up as one
  // entry.
  if (auto* part = dynamic_cast<BodyPartDamageReciever*>(entity)) entity = part->RerouteEntity.get();
  if (!entity) return;
  if (remove) {
    std::erase_if(affectedHitEntities, [entity](const auto& h) { return h.get() == entity; });
    return;
  }
  if (std::find(ignoreHitEntities.begin(), ignoreHitEntities.end(), entity) != ignoreHitEntities.end()) return;
  for (const auto& h : affectedHitEntities)
    if (h.get() == entity) return;
  affectedHitEntities.emplace_back(entity);
}

void DamageOverTimeArea::UpdateAffectedHitEntities(const std::vector<HitEntity*>& entities, bool remove) {
  for (HitEntity* e : entities) UpdateAffectedHitEntities(e, remove);
}

void DamageOverTimeArea::UpdateAffectedHitEntities() {
  // A collider without a HitEntity yields null, which the single-entity overload drops.
  for (engine::Collider* c : affectedColliders)
    if (c && c->gameObject()) UpdateAffectedHitEntities(c->GetComponent<HitEntity>(), false);
}

void DamageOverTimeArea::OnTriggerEnter(engine::Collider& other) {
  EffectGrowingArea::OnTriggerEnter(other);
  UpdateAffectedHitEntities(other.GetComponent<HitEntity>(), false);
}

void DamageOverTimeArea::OnTriggerExit(engine::Collider& other) {
  EffectGrowingArea::OnTriggerExit(other);
  UpdateAffectedHitEntities(other.GetComponent<HitEntity>(), true);
}

void DamageOverTimeArea::HitThemAll() {
  // Iterates over a copy, because OnHit may lead to calls that change affectedHitEntities and so
  // invalidate its iterators.
  std::vector<engine::Handle<HitEntity>> targets = affectedHitEntities;
  for (const auto& h : targets) {
    HitEntity* e = h.get();
    if (!e || !e->isActiveAndEnabled()) continue;
    e->OnHit(DamageType, areaInitiator.get(), DamagePerTic, Vector3::zero(), Vector3::zero(), 0);
  }
  // Dead entities are dropped once the round is over, so the next tick passes them by. get() is
  // tested first because a handle may no longer resolve.
  std::erase_if(affectedHitEntities, [](const auto& h) { return h.get() && h->Dead; });
}

void DamageOverTimeArea::FixedUpdate() {
  EffectGrowingArea::FixedUpdate();
  if (!effectIsActive) return;
  const float now = engine::Time::time();
  if (now - lastTicTime < TicPeriod) return;
  HitThemAll();
  // The next period counts from this step, so ticks fall on whole steps: a 0.05 s period with 0.02
  // s steps ticks about every 0.06 s.
  lastTicTime = now;
}

void BaseGameObjectsVFX::Bind() {
  engine::RegisterType<BaseGameObjectsVFX>("BaseGameObjectsVFX")
      .Base<BaseFX>()
      .Field("GameObjects", &BaseGameObjectsVFX::GameObjects);
}

void AreaVFX::Bind() {
  // GameObjects is listed here because Base names BaseFX, not BaseGameObjectsVFX.
  engine::RegisterType<AreaVFX>("AreaVFX")
      .Base<BaseFX>()
      .Field("GameObjects", &AreaVFX::GameObjects)
      .Field("ScaleMultiplier", &AreaVFX::ScaleMultiplier)
      .Field("SampleCollider", &AreaVFX::SampleCollider)
      .Field("MinRadius", &AreaVFX::MinRadius)
      .Field("MaxRadius", &AreaVFX::MaxRadius)
      .Field("GrowPerSecond", &AreaVFX::GrowPerSecond)
      .Field("StartFromMin", &AreaVFX::StartFromMin);
}

void EffectArea::Bind() {
  engine::RegisterType<EffectArea>("EffectArea")
      .Field("DebugLog", &EffectArea::DebugLog)
      .Field("TriggerCollider", &EffectArea::TriggerCollider)
      .Field("EffectDuration", &EffectArea::EffectDuration)
      .Field("AffectedLayers", &EffectArea::AffectedLayers)
      .Field("VisualEffects", &EffectArea::VisualEffects);
}

void EffectGrowingArea::Bind() {
  engine::RegisterType<EffectGrowingArea>("EffectGrowingArea")
      .Base<EffectArea>()
      .Field("MinRadius", &EffectGrowingArea::MinRadius)
      .Field("MaxRadius", &EffectGrowingArea::MaxRadius)
      .Field("GrowPerSecond", &EffectGrowingArea::GrowPerSecond)
      .Field("StartFromMin", &EffectGrowingArea::StartFromMin);
}

// Layers, duration and radii come through the Base chain, so only the tick settings are listed.
void DamageOverTimeArea::Bind() {
  engine::RegisterType<DamageOverTimeArea>("DamageOverTimeArea")
      .Base<EffectGrowingArea>()
      .Field("TicPeriod", &DamageOverTimeArea::TicPeriod)
      .Field("DamagePerTic", &DamageOverTimeArea::DamagePerTic)
      .Field("DamageType", &DamageOverTimeArea::DamageType);
}
