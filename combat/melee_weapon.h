#pragma once
// A close-combat weapon.
#include "character/attack_state.h"
#include "combat/melee_weapon_type.h"
#include "combat/weapon.h"

class MeleeWeapon : public Weapon {
 public:
  static void Bind();
  using MeleeWeaponType = melee_weapon_detail::MeleeWeaponType;

  MeleeWeaponType MeleeType = MeleeWeaponType::Hand;
  // The state the next query reports, and whether the weapon is resting between attacks.
  ::MeleeAttackState attackState = ::MeleeAttackState::Idle;
  bool onCooldown = false;

  MeleeWeapon() { Archetype = WeaponArchetype::Melee; }

  virtual bool IsOnCooldown() const { return onCooldown; }
  virtual ::MeleeAttackState GetMeleeAttackState() { return attackState; }

  void Attack(HitEntity*) override { ++attacks; }
  void Attack(HitEntity*, engine::Vector3) override { ++attacks; }
  void Attack(HitEntity*, HitEntity*) override { ++attacks; }
  int attacks = 0;
};
