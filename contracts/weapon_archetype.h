/*
 * Pairs the three weapon kinds with their names; there is no None, and zero means Ranged.
 */
#pragma once
// Broad kind of a weapon.
#include "engine/base/enum_names.h"

enum class WeaponArchetype {
  Ranged = 0,
  Grenade = 1,
  Melee = 2,
};
ENUM_NAMES(WeaponArchetype, "WeaponArchetype",
           {WeaponArchetype::Ranged, "Ranged"},
           {WeaponArchetype::Grenade, "Grenade"},
           {WeaponArchetype::Melee, "Melee"})
