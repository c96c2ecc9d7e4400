/*
 * Pairs the gun kinds with their names for lookup by text.
 */
#pragma once
// Kind of gun; the attack animation follows it.
#include "engine/base/enum_names.h"

// The real kinds run from 0 to 9 without a gap. None lies below them at -1, so it must be ruled
// out before the number is used as an index.
enum class RangedWeaponType {
  None = -1,
  Pistol = 0,
  Revolver = 1,
  Shotgun = 2,
  SemiRiffle = 3,
  AssaultRifle = 4,
  Launcher = 5,
  Lasergun = 6,
  RocketLauncher = 7,
  Minigun = 8,
  FireEyes = 9,
};
ENUM_NAMES(RangedWeaponType, "RangedWeaponType",
           {RangedWeaponType::None, "None"},
           {RangedWeaponType::Pistol, "Pistol"},
           {RangedWeaponType::Revolver, "Revolver"},
           {RangedWeaponType::Shotgun, "Shotgun"},
           {RangedWeaponType::SemiRiffle, "SemiRiffle"},
           {RangedWeaponType::AssaultRifle, "AssaultRifle"},
           {RangedWeaponType::Launcher, "Launcher"},
           {RangedWeaponType::Lasergun, "Lasergun"},
           {RangedWeaponType::RocketLauncher, "RocketLauncher"},
           {RangedWeaponType::Minigun, "Minigun"},
           {RangedWeaponType::FireEyes, "FireEyes"})
