#include "combat/melee_weapon.h"

#include "engine/serialization/type_registry.h"

void MeleeWeapon::Bind() {
  engine::RegisterType<MeleeWeapon>("MeleeWeapon").Base<Weapon>().Field("MeleeType", &MeleeWeapon::MeleeType);
}
