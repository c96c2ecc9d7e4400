/*
 * Keeps a second list, of entities, beside the base area's colliders, so that a body with several
 * colliders takes one hit per tick. Activation and trigger events fill the list, and FixedUpdate
 * goes through it when a tick is due.
 */
#pragma once
// A growing area that hurts every entity inside it once per period.
#include <vector>

#include "contracts/damage_type.h"
#include "combat/effect_growing_area.h"

class DamageOverTimeArea : public EffectGrowingArea {
 public:
  static void Bind();
  bool DebugLog_DoTArea = false;
  float TicPeriod = 1;
  float DamagePerTic = 100;
  ::DamageType DamageType = ::DamageType::Instant;
  std::vector<engine::Handle<HitEntity>> affectedHitEntities;
  // Checked only when an entity is added, so changing it mid-run does not drop one already listed.
  std::vector<HitEntity*> ignoreHitEntities;
  float lastTicTime = 0;

  void SetIgnorable(const std::vector<HitEntity*>& entities) { ignoreHitEntities = entities; }
  void HitThemAll();
  void UpdateAffectedHitEntities();
  void UpdateAffectedHitEntities(HitEntity* entity, bool remove);
  void UpdateAffectedHitEntities(const std::vector<HitEntity*>& entities, bool remove);

  void FixedUpdate() override;
  using EffectArea::Activate;
  void Activate() override;
  void Deactivate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
