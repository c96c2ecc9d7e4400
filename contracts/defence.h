#pragma once
// Blocked shares of damage by damage type, kept between a lower and an upper limit.
#include <vector>

#include "contracts/damage_type.h"

class Defence {
 public:
  static void Bind();
  struct DefencePrimitive {
    static void Bind();
    ::DamageType DamageType = ::DamageType::Instant;
    float DefenceMultiplier = 0;
  };

  // Entries in insertion order; several may carry the same type.
  std::vector<DefencePrimitive> defencePrimitives;
  float MinLimit = 0;
  float MaxLimit = 1;

  void Init(int capacity);
  // The multiplier of the last entry of that type; 0 when there is none.
  float GetValue(::DamageType type) const;
  // Clamps to the limits and writes the first entry of that type, or appends one.
  void SetValue(::DamageType type, float value);
  // Takes the other's limits, then writes each of its entries. Types it lacks are kept.
  void Set(const Defence& other);
  // Limits are summed (subtracted) first, then each entry of other is added (subtracted).
  void Add(const Defence& other);
  void Sub(const Defence& other);

  friend Defence operator+(const Defence& a, const Defence& b);
  friend Defence operator-(const Defence& a, const Defence& b);
  friend Defence operator*(const Defence& a, float k);
};
