#include "services/install.h"

#include "engine/serialization/type_registry.h"
#include "services/max_script.h"
#include "services/public_modules.h"

namespace services {

void Install() {
  engine::RegisterTypes<PublicModules, MAXScript>();
}

}  // namespace services
