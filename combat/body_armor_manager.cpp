/*
 * Registers the armour manager by name and exposes its gauge field.
 */
#include "combat/body_armor_manager.h"

#include "engine/serialization/type_registry.h"

void BodyArmorManager::Bind() {
  engine::RegisterType<BodyArmorManager>("BodyArmorManager").Field("BodyArmor", &BodyArmorManager::BodyArmor);
}
