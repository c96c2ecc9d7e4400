#pragma once
// A ranged weapon (RangedWeapon), as other subsystems see it: cast from a contracts::IWeapon.
#include "contracts/ranged_attack_state.h"
#include "contracts/ranged_weapon_type.h"

namespace contracts {

class IRangedWeapon {
 public:
  virtual ~IRangedWeapon() = default;
  virtual RangedWeaponType GetRangedWeaponType() const = 0;
  // Reserve and cartridge together.
  virtual int AmmoCount() const = 0;
  virtual RangedAttackState GetRangedAttackState() = 0;
  virtual bool Recharging() const = 0;
};

}  // namespace contracts
