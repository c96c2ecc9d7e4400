#pragma once
// A training target that sums the raw damage dealt to it over a window and reports the damage
// per second; it never takes damage or dies.
#include "contracts/hit_entity.h"

class DPSMeter : public HitEntity {
 public:
  float time = 10;
  float curDmg = 0;
  float timer = 0;
  bool TimerStarted = false;
  // The last report's figures.
  float lastTotal = 0;
  float lastDps = 0;
  int reports = 0;

  void OnHit(DamageType damageType, HitEntity* owner, float damage, engine::Vector3 hitPos, engine::Vector3 hitVector,
             float defenceReduction) override;
  void FixedUpdate() override;
};
