#include "combat/weapon.h"

#include "character/hit_entity.h"
#include "engine/serialization/type_registry.h"

void Weapon::Bind() {
  engine::RegisterType<Weapon>("Weapon")
      .Field("WeaponOwner", &Weapon::WeaponOwner)
      .Field("AmmoType", &Weapon::AmmoType)
      .Field("WeaponNameInList", &Weapon::WeaponNameInList)
      .Field("Name", &Weapon::Name);
}
