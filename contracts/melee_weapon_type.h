#pragma once
// Kind of melee weapon, nested in MeleeWeapon. Kept in its own header so that records naming
// the kind need not pull in the weapon.
#include "engine/base/enum_names.h"

class MeleeWeapon;

namespace melee_weapon_detail {
enum class MeleeWeaponType {
  Hand = 0,
  Knife = 1,
  DoubleHand = 2,
  BattleAxe = 3,
};
ENUM_NAMES(MeleeWeaponType, "MeleeWeapon+MeleeWeaponType",
           {MeleeWeaponType::Hand, "Hand"},
           {MeleeWeaponType::Knife, "Knife"},
           {MeleeWeaponType::DoubleHand, "DoubleHand"},
           {MeleeWeaponType::BattleAxe, "BattleAxe"})
}  // namespace melee_weapon_detail
