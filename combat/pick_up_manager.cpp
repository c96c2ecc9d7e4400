/*
 * Registers the pickup manager's type by name with the engine's registry.
 */
#include "combat/pick_up_manager.h"

#include "engine/serialization/type_registry.h"

void PickUpManager::Bind() {
  engine::RegisterType<PickUpManager>("PickUpManager");
}
