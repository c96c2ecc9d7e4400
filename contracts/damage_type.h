/*
 * Numbers the damage kinds and names them; the kind of a hit selects its defence entry and also
 * decides whether armour or a health kit applies.
 */
#pragma once
// Kinds of damage; also used as array and table keys.
#include "engine/base/enum_names.h"

enum class DamageType {
  // Zero, and so the value-initialized kind.
  Instant = 0,
  MeleeHit = 1,
  Bullet = 2,
  Explosion = 3,
  Water = 4,
  Collision = 5,
  Energy = 6,
};
ENUM_NAMES(DamageType, "DamageType",
           {DamageType::Instant, "Instant"},
           {DamageType::MeleeHit, "MeleeHit"},
           {DamageType::Bullet, "Bullet"},
           {DamageType::Explosion, "Explosion"},
           {DamageType::Water, "Water"},
           {DamageType::Collision, "Collision"},
           {DamageType::Energy, "Energy"})
