#pragma once
// The holder of a body's weapons: the current one and the attack requests made to it.
#include <vector>

#include "combat/attack_method.h"
#include "combat/weapon.h"
#include "engine/scene/component.h"

class WeaponController : public engine::Behaviour {
 public:
  static void Bind();
  engine::Handle<Weapon> CurrentWeapon;
  // The weapons that can be made current; the fists are the one named "Fists".
  std::vector<engine::Handle<Weapon>> Weapons;
  ::AttackMethod AttackMethod = ::AttackMethod::None;
  engine::Handle<HitEntity> Victim;
  engine::Vector3 Direction;
  int reloadChecks = 0;

  Weapon* GetCurrentWeapon() const { return CurrentWeapon.get(); }

  void ActivateFists();
  // Makes the first weapon of that kind current; false when there is none.
  bool ActivateWeaponByType(WeaponArchetype archetype);
  void Aim() {}
  void Hold() {}
  void Attack();
  void Attack(HitEntity* entity);
  void Attack(engine::Vector3 direction);
  void CheckReloadOnWakeUp() { ++reloadChecks; }
};
