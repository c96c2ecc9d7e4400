#pragma once
// Root of every weapon: identity and owner. How it is triggered is its holder's business.
#include <string>

#include "combat/ammo_types.h"
#include "combat/weapon_archetype.h"
#include "combat/weapon_name_list.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

class HitEntity;

class Weapon : public engine::Behaviour {
 public:
  static void Bind();
  engine::Handle<HitEntity> WeaponOwner;
  WeaponArchetype Archetype = WeaponArchetype::Ranged;
  ::AmmoTypes AmmoType = ::AmmoTypes::None;
  WeaponNameList WeaponNameInList = WeaponNameList::None;
  std::string Name;

  virtual void Attack(HitEntity* owner) = 0;
  virtual void Attack(HitEntity* owner, engine::Vector3 direction) = 0;
  virtual void Attack(HitEntity* owner, HitEntity* victim) = 0;
};
