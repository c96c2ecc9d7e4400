#pragma once
// A gun whose cartridge is the player's stamina at EnergyPerShot a shot; it never reloads.
#include "combat/ranged_weapon.h"
#include "contracts/i_energy_ammo_ranged_weapon.h"

class EnergyAmmoRangedWeapon : public RangedWeapon, public contracts::IEnergyAmmoRangedWeapon {
 public:
  float EnergyPerShot = 1;

  void DeInit() override {}
  int AmmoInCartridgeCount() const override;
  void SetAmmoInCartridgeCount(int count) override { ammoInCartridgeCount = count; }
  int AmmoCount() const override { return AmmoInCartridgeCount(); }
  std::string AmmoCountText() const override { return std::to_string(AmmoInCartridgeCount()); }
  void ChangeAmmo(int amount) override;

 protected:
  bool Reloads() const override { return false; }
};
