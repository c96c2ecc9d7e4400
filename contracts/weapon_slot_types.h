#pragma once
// The kind of weapon a slot takes; None holds the fists.
#include "engine/base/enum_names.h"

enum class WeaponSlotTypes { None = -1, Melee = 0, Additional = 1, Main = 2, Heavy = 3, Universal = 4 };
ENUM_NAMES(WeaponSlotTypes, "WeaponSlotTypes",
           {WeaponSlotTypes::None, "None"},
           {WeaponSlotTypes::Melee, "Melee"},
           {WeaponSlotTypes::Additional, "Additional"},
           {WeaponSlotTypes::Main, "Main"},
           {WeaponSlotTypes::Heavy, "Heavy"},
           {WeaponSlotTypes::Universal, "Universal"})
