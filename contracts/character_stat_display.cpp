/*
 * Holds the value and maximum that a concrete display draws, limiting the value before each redraw
 * made through Setup or SetCurrent. An optional repeating call redraws without changing either
 * number.
 */
#include "contracts/character_stat_display.h"

#include "engine/math/mathf.h"
#include "engine/serialization/type_registry.h"

void CharacterStatDisplay::Awake() {
  if (DoSlowUpdate) InvokeRepeating([this] { SlowUpdate(); }, SlowUpdateRate, SlowUpdateRate);
}

float CharacterStatDisplay::Clamped(float value) const {
  return max > 0 ? engine::Mathf::Clamp(value, 0.0f, max) : value;
}

void CharacterStatDisplay::Setup(float newMax, float newCurrent) {
  // The new maximum must come first: with max 100, Setup(200, 150) keeps 150, while the reverse
  // order would cut it to 100.
  if (newMax > 0) max = newMax;
  current = Clamped(newCurrent);
  UpdateDisplayValue();
}

void CharacterStatDisplay::SetCurrent(float value) {
  current = Clamped(value);
  UpdateDisplayValue();
}

void CharacterStatDisplay::SetMax(float value) {
  // Leaves current as it is and does not redraw.
  if (value > 0) max = value;
}

void CharacterStatDisplay::SlowUpdate() { UpdateDisplayValue(); }

void CharacterStatDisplay::Bind() {
  engine::RegisterType<CharacterStatDisplay>("CharacterStatDisplay")
      .Field("max", &CharacterStatDisplay::max)
      .Field("DoSlowUpdate", &CharacterStatDisplay::DoSlowUpdate)
      .Field("SlowUpdateRate", &CharacterStatDisplay::SlowUpdateRate);
}
