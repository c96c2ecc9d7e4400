#pragma once
// A gun fed by the player's stamina (EnergyAmmoRangedWeapon), as other subsystems see it: cast
// from a contracts::IWeapon.

namespace contracts {

class IEnergyAmmoRangedWeapon {
 public:
  virtual ~IEnergyAmmoRangedWeapon() = default;
};

}  // namespace contracts
