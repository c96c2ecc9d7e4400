#pragma once
// A close-combat weapon.
#include "combat/melee_weapon_type.h"

class MeleeWeapon {
 public:
  using MeleeWeaponType = melee_weapon_detail::MeleeWeaponType;
};
