#pragma once
// A melee weapon (MeleeWeapon), as other subsystems see it: cast from a contracts::IWeapon.
#include "contracts/attack_state.h"
#include "contracts/melee_weapon_type.h"

namespace contracts {

class IMeleeWeapon {
 public:
  virtual ~IMeleeWeapon() = default;
  virtual melee_weapon_detail::MeleeWeaponType GetMeleeType() const = 0;
  virtual MeleeAttackState GetMeleeAttackState() = 0;
};

}  // namespace contracts
