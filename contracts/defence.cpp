/*
 * Stores one blocked share per damage type in a small list that is searched linearly. Writes go
 * through SetValue, so the limits in force at that moment bound the stored number. The combining
 * methods therefore change the limits before they write entries, and the operators work on a fresh
 * copy, leaving their operands alone.
 */
#include "contracts/defence.h"
#include "engine/serialization/type_registry.h"

void Defence::Init(int capacity) {
  // Reserves room only and adds no entries; the test keeps a negative capacity from turning into a
  // huge size_t.
  if (capacity > 0) defencePrimitives.reserve(static_cast<size_t>(capacity));
}

float Defence::GetValue(::DamageType type) const {
  float value = 0;
  for (const auto& p : defencePrimitives)
    if (p.DamageType == type) value = p.DefenceMultiplier;
  return value;
}

void Defence::SetValue(::DamageType type, float value) {
  if (value < MinLimit)
    value = MinLimit;
  else if (value > MaxLimit)
    value = MaxLimit;
  for (auto& p : defencePrimitives)
    if (p.DamageType == type) {
      p.DefenceMultiplier = value;
      return;
    }
  defencePrimitives.push_back({type, value});
}

void Defence::Set(const Defence& other) {
  MinLimit = other.MinLimit;
  MaxLimit = other.MaxLimit;
  // Repeated types in other merge here: Bullet 0.2 followed by Bullet 0.5 ends as a single entry
  // of 0.5 in an empty target.
  for (const auto& p : other.defencePrimitives) SetValue(p.DamageType, p.DefenceMultiplier);
}

void Defence::Add(const Defence& other) {
  MinLimit += other.MinLimit;
  // With both ranges 0 to 1 the sum may reach 2, so 0.7 + 0.6 is stored as 1.3 instead of being
  // cut to 1.
  MaxLimit += other.MaxLimit;
  for (const auto& p : other.defencePrimitives) SetValue(p.DamageType, GetValue(p.DamageType) + p.DefenceMultiplier);
}

void Defence::Sub(const Defence& other) {
  MinLimit -= other.MinLimit;
  MaxLimit -= other.MaxLimit;
  for (const auto& p : other.defencePrimitives) SetValue(p.DamageType, GetValue(p.DamageType) - p.DefenceMultiplier);
}

Defence operator+(const Defence& a, const Defence& b) {
  Defence d;
  d.Set(a);
  d.Add(b);
  return d;
}

Defence operator-(const Defence& a, const Defence& b) {
  Defence d;
  d.Set(a);
  d.Sub(b);
  return d;
}

Defence operator*(const Defence& a, float k) {
  Defence d;
  d.Set(a);
  for (size_t i = 0; i < d.defencePrimitives.size(); ++i) {
    ::DamageType t = d.defencePrimitives[i].DamageType;
    // The limits are not scaled: 0.6 * 2 is stored as 1 when MaxLimit is 1.
    d.SetValue(t, d.GetValue(t) * k);
  }
  return d;
}

void Defence::DefencePrimitive::Bind() {
  engine::RegisterType<Defence::DefencePrimitive>("Defence+DefencePrimitive")
      .Field("DamageType", &Defence::DefencePrimitive::DamageType)
      .Field("DefenceMultiplier", &Defence::DefencePrimitive::DefenceMultiplier);
}

void Defence::Bind() {
  engine::RegisterType<Defence>("Defence")
      .Field("defencePrimitives", &Defence::defencePrimitives)
      .Field("MinLimit", &Defence::MinLimit)
      .Field("MaxLimit", &Defence::MaxLimit);
}
