/*
 * Keeps a gauge's value within its maximum, regenerates it in physics steps and pushes the result
 * to an optional display. The setters write Current first and then redraw, while regeneration adds
 * a cached per-step amount and leaves redrawing to a timer. Without a display the numbers still
 * change.
 */
#include "contracts/character_stat.h"

#include <algorithm>

#include "contracts/character_stat_display.h"
#include "engine/math/mathf.h"
#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

// slowUpdateProc is left out because its callback captures this; a shared timer would refresh the
// source gauge, not the copy.
CharacterStat::CharacterStat(const CharacterStat& o)
    : Name(o.Name), Max(o.Max), Current(o.Current), RegenPerSecond(o.RegenPerSecond), regenStore(o.regenStore),
      StatDisplay(o.StatDisplay) {}

CharacterStat& CharacterStat::operator=(const CharacterStat& o) {
  if (this == &o) return *this;
  Name = o.Name;
  Max = o.Max;
  Current = o.Current;
  RegenPerSecond = o.RegenPerSecond;
  regenStore = o.regenStore;
  StatDisplay = o.StatDisplay;
  // Drops the old timer; DoFixedUpdate creates a new one when it next needs it.
  slowUpdateProc.reset();
  return *this;
}

void CharacterStat::Setup() { Setup(Max, Max); }

void CharacterStat::Setup(float current, float max) {
  // Max is settled before Current is cut to it: with Max 100, Setup(150, 120) gives Max 120 and
  // Current 120.
  if (max > 0 && max != Max) Max = max;
  Current = std::min(current, Max);
  if (CharacterStatDisplay* d = StatDisplay.get()) {
    if (Max > 0) d->max = Max;
    d->current = engine::Mathf::Clamp(Current, 0.0f, d->max);
    d->UpdateDisplayValue();
  }
}

void CharacterStat::RefreshDisplay() {
  if (CharacterStatDisplay* d = StatDisplay.get()) {
    d->current = engine::Mathf::Clamp(Current, 0.0f, d->max);
    d->UpdateDisplayValue();
  }
}

void CharacterStat::Change(float amount) {
  Current = engine::Mathf::Clamp(Current + amount, 0.0f, Max);
  RefreshDisplay();
  // Comes after the redraw and passes the unclamped amount: at 90 of 100, Change(30) stores 100
  // but reports 30.
  if (CharacterStatDisplay* d = StatDisplay.get()) d->OnChanged(amount);
}

void CharacterStat::SetAmount(float amount) {
  Current = engine::Mathf::Clamp(Current + amount, 0.0f, Max);
  RefreshDisplay();
}

void CharacterStat::Set(float value) {
  Current = engine::Mathf::Clamp(value, 0.0f, Max);
  RefreshDisplay();
}

float CharacterStat::RegenModifier() {
  // Zero marks an empty cache. After a later change to RegenPerSecond, call UpdateRegenModifier,
  // since a nonzero cached amount is reused.
  if (regenStore == 0) UpdateRegenModifier();
  return regenStore;
}

void CharacterStat::UpdateRegenModifier() { regenStore = RegenPerSecond * engine::Time::fixedDeltaTime(); }

void CharacterStat::DoFixedUpdate() {
  if (RegenModifier() == 0) return;
  if (!slowUpdateProc) slowUpdateProc = std::make_shared<SlowUpdateProc>([this] { SlowUpdate(); }, SlowUpdatePeriod);
  if (Current >= Max) {
    Current = Max;
    return;
  }
  // May pass Max by less than one step; the next step cuts it back.
  Current += regenStore;
  slowUpdateProc->ProceedOnFixedUpdate();
}

void CharacterStat::SlowUpdate() { RefreshDisplay(); }

void CharacterStat::Bind() {
  engine::RegisterType<CharacterStat>("CharacterStat")
      .Field("Name", &CharacterStat::Name)
      .Field("Max", &CharacterStat::Max)
      .Field("Current", &CharacterStat::Current)
      .Field("RegenPerSecond", &CharacterStat::RegenPerSecond)
      .Field("StatDisplay", &CharacterStat::StatDisplay);
}
