#pragma once
// A gun: cartridge and reserve ammunition.
#include "combat/ranged_attack_state.h"
#include "combat/ranged_weapon_type.h"
#include "combat/weapon.h"

class RangedWeapon : public Weapon {
 public:
  static void Bind();
  ::RangedWeaponType RangedWeaponType = ::RangedWeaponType::None;
  int AmmoOutOfCartridgeCount = 0;
  int ammoInCartridgeCount = 0;
  // The state the next query reports.
  RangedAttackState attackState = RangedAttackState::Idle;

  RangedWeapon() { Archetype = WeaponArchetype::Ranged; }

  virtual int AmmoCount() const { return ammoInCartridgeCount + AmmoOutOfCartridgeCount; }
  virtual RangedAttackState GetRangedAttackState() { return attackState; }

  void Attack(HitEntity*) override { ++attacks; }
  void Attack(HitEntity*, engine::Vector3) override { ++attacks; }
  void Attack(HitEntity*, HitEntity*) override { ++attacks; }
  int attacks = 0;
};
