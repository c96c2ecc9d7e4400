#include "app/src/boot.h"

#include "app/src/desktop_controls.h"
#include "app/src/scripted_input_step.h"

#include "camera/registration.h"
#include "character/registration.h"
#include "combat/registration.h"
#include "core/physics_settings.h"
#include "core/registration.h"
#include "engine/base/log.h"
#include "engine/content/engine_types.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/serialization/type_registry.h"
#include "engine/ui/ui_types.h"
#include "quests/registration.h"
#include "services/registration.h"
#include "ui/registration.h"
#include "vehicles/registration.h"
#include "world/registration.h"

namespace app {

void RegisterAllTypes() {
  engine::RegisterEngineTypes();
  engine::RegisterUITypes();
  core::RegisterTypes();
  character::RegisterTypes();
  camera::RegisterTypes();
  combat::RegisterTypes();
  vehicles::RegisterTypes();
  world::RegisterTypes();
  ui::RegisterTypes();
  quests::RegisterTypes();
  services::RegisterTypes();
  engine::RegisterType<ScriptedInputStep>("App.ScriptedInputStep");
}

bool Boot(const std::string& dataDir) {
  if (!dataDir.empty()) engine::Resources::SetDataRoot(dataDir);
  RegisterAllTypes();
  PhysicsSettings::Load();
  DesktopControls::Load();
  if (!engine::SceneManager::LoadFirstScene()) return false;
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  engine::Log::Info("loaded scene '" + scene->name() + "' (" + std::to_string(scene->rootCount()) + " root objects)");
  return true;
}

}  // namespace app
