#pragma once
// The weapons a character holds (WeaponController), as other subsystems see it. Found on objects:
// GetComponent<contracts::IWeaponController>(), engine::Handle<contracts::IWeaponController>.
#include "contracts/i_weapon.h"
#include "contracts/weapon_archetype.h"
#include "engine/math/vector3.h"

class HitEntity;

namespace contracts {

class IWeaponController {
 public:
  virtual ~IWeaponController() = default;
  // The weapon in hand, or null.
  virtual IWeapon* GetCurrentWeapon() const = 0;
  virtual void Initialization() = 0;
  virtual void Attack() = 0;
  virtual void Attack(HitEntity* entity) = 0;
  virtual void Attack(engine::Vector3 direction) = 0;
  virtual void Aim() = 0;
  virtual void Hold() = 0;
  virtual void ActivateFists() = 0;
  // Makes the first weapon of that kind current; false when there is none.
  virtual bool ActivateWeaponByType(WeaponArchetype archetype) = 0;
  virtual void CheckReloadOnWakeUp() = 0;
  virtual void HideWeapon() = 0;
  virtual void ShowWeapon() = 0;
  // The weapons take the player's upgraded statistics.
  virtual void UpdatePlayerStats() = 0;
  // The ammunition text shows the current ranged weapon's count.
  virtual void UpdateAmmoText() = 0;
};

}  // namespace contracts
