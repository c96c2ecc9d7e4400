/*
 * The first hit starts the window, FixedUpdate times it and then reports and resets; with no hit,
 * nothing is timed or logged.
 */
#include "combat/dps_meter.h"

#include "engine/base/log.h"
#include "engine/scene/time.h"

void DPSMeter::OnHit(DamageType, HitEntity*, float damage, engine::Vector3, engine::Vector3, float) {
  curDmg += damage;
  TimerStarted = true;
}

void DPSMeter::FixedUpdate() {
  if (!TimerStarted) return;
  if (timer < time) {
    timer += engine::Time::fixedDeltaTime();
    if (timer < time) return;
  }
  lastTotal = curDmg;
  // Hits of 300 and 200 over 10 seconds give 50.
  lastDps = curDmg / time;
  ++reports;
  engine::Log::Info("Total damage: " + std::to_string(curDmg) + " DPS: " + std::to_string(lastDps));
  curDmg = 0;
  // One report per window: the next hit starts a new one.
  timer = 0;
  TimerStarted = false;
}
