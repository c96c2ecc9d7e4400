#pragma once
// A weapon (Weapon), as other subsystems see it. Found on objects: GetComponent<contracts::IWeapon>().
#include <string>

#include "contracts/ammo_types.h"
#include "contracts/weapon_archetype.h"
#include "contracts/weapon_name_list.h"

namespace contracts {

class IWeapon {
 public:
  virtual ~IWeapon() = default;
  virtual WeaponArchetype GetArchetype() const = 0;
  virtual AmmoTypes GetAmmoType() const = 0;
  virtual WeaponNameList GetWeaponName() const = 0;
  virtual const std::string& GetName() const = 0;
  virtual float GetDamage() const = 0;
  // A melee weapon's damage triggers take the new damage too.
  virtual void SetDamage(float damage) = 0;
  virtual bool IsOnCooldown() const = 0;
};

}  // namespace contracts
