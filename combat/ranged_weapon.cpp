#include "combat/ranged_weapon.h"

#include "engine/serialization/type_registry.h"

void RangedWeapon::Bind() {
  engine::RegisterType<RangedWeapon>("RangedWeapon")
      .Base<Weapon>()
      .Field("RangedWeaponType", &RangedWeapon::RangedWeaponType)
      .Field("AmmoOutOfCartridgeCount", &RangedWeapon::AmmoOutOfCartridgeCount);
}
