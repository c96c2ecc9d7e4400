/*
 * Registers the hub, with its selected game mode as the one listed field, and the ad-mediation
 * script by name.
 */
#include "services/registration.h"

#include "engine/serialization/type_registry.h"
#include "services/max_script.h"
#include "services/public_modules.h"

namespace services {

void RegisterTypes() {
  engine::RegisterType<PublicModules>("PublicModules").Field("selectedGameMode", &PublicModules::selectedGameMode);
  engine::RegisterType<MAXScript>("MAXScript");
}

}  // namespace services
