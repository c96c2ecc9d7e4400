/*
 * Lists the ammunition kinds and pairs each value with a text name.
 */
#pragma once
// Ammunition kinds.
#include "engine/base/enum_names.h"

enum class AmmoTypes {
  // Negative, so the real kinds can start at 0 and run without gaps to 9.
  None = -1,
  mm9 = 0,
  Magnum357 = 1,
  NATO556mm = 2,
  mm762 = 3,
  cal12 = 4,
  Rocket = 5,
  HomingRocket = 6,
  Grenade = 7,
  Battery = 8,
  HVBattery = 9,
};
// A new kind needs an entry here as well as in the enum.
ENUM_NAMES(AmmoTypes, "AmmoTypes",
           {AmmoTypes::None, "None"},
           {AmmoTypes::mm9, "mm9"},
           {AmmoTypes::Magnum357, "Magnum357"},
           {AmmoTypes::NATO556mm, "NATO556mm"},
           {AmmoTypes::mm762, "mm762"},
           {AmmoTypes::cal12, "cal12"},
           {AmmoTypes::Rocket, "Rocket"},
           {AmmoTypes::HomingRocket, "HomingRocket"},
           {AmmoTypes::Grenade, "Grenade"},
           {AmmoTypes::Battery, "Battery"},
           {AmmoTypes::HVBattery, "HVBattery"})
