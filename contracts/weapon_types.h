/*
 * Pairs each weapon slot value with the text name registered for it; None sits at -1, so the real
 * slots count up from 0.
 */
#pragma once
// The slot kind of a weapon.
#include "engine/base/enum_names.h"

enum class WeaponTypes { None = -1, Melee = 0, Pistol = 1, Rifle = 2, Heavy = 3, Shotgun = 4, SMG = 5 };
ENUM_NAMES(WeaponTypes, "WeaponTypes",
           {WeaponTypes::None, "None"},
           {WeaponTypes::Melee, "Melee"},
           {WeaponTypes::Pistol, "Pistol"},
           {WeaponTypes::Rifle, "Rifle"},
           {WeaponTypes::Heavy, "Heavy"},
           {WeaponTypes::Shotgun, "Shotgun"},
           {WeaponTypes::SMG, "SMG"})
