/*
 * Takes the program from an empty registry to a loaded first scene. Types are registered first,
 * then the settings documents are read, and the scene comes last. Success is judged by the scene
 * alone.
 */
#include "app/src/boot.h"

#include "app/src/desktop_controls.h"
#include "app/src/scripted_input_step.h"
#include "app/src/scripted_progress.h"
#include "contracts/hit_entity.h"

#include "camera/install.h"
#include "character/install.h"
#include "combat/install.h"
#include "core/install.h"
#include "core/physics_settings.h"
#include "core/quality/quality_table.h"
#include "engine/base/log.h"
#include "engine/content/engine_types.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/serialization/type_registry.h"
#include "engine/ui/ui_types.h"
#include "quests/install.h"
#include "services/install.h"
#include "ui/install.h"
#include "vehicles/install.h"
#include "world/install.h"

namespace app {

void InstallLibraries() {
  engine::RegisterEngineTypes();
  engine::RegisterUITypes();
  core::Install();
  character::Install();
  camera::Install();
  combat::Install();
  vehicles::Install();
  world::Install();
  ui::Install();
  quests::Install();
  services::Install();
  // The two script types belong to the app itself, so they are registered here and not in a
  // library's Install().
  engine::RegisterType<ScriptedInputStep>("App.ScriptedInputStep");
  // ActiveAbility0 is worked out on each read by a static function, and its setter ignores the
  // value, so writing it has no effect.
  engine::RegisterType<ScriptedProgress>("App.ScriptedProgress")
      .Field("Money", &ScriptedProgress::Money)
      .Field("Gems", &ScriptedProgress::Gems)
      .Field("Experience", &ScriptedProgress::Experience)
      .Field("Targets", &ScriptedProgress::Targets)
      .Field("AbilityID", &ScriptedProgress::AbilityID)
      .Field("AbilitySlot", &ScriptedProgress::AbilitySlot)
      .Field("UpgradeScreen", &ScriptedProgress::UpgradeScreen)
      .Property(
          "ActiveAbility0", [](const ScriptedProgress*) { return ScriptedProgress::ActiveAbility(0); },
          [](ScriptedProgress*, int) {});
}

bool Boot(const std::string& dataDir) {
  // DesktopControls::Load below finds its document through Resources, so the root has to be set
  // before it runs.
  if (!dataDir.empty()) engine::Resources::SetDataRoot(dataDir);
  InstallLibraries();
  PhysicsSettings::Load();
  QualityTable::Load();
  // The result is left unread on purpose of the flow: without this document the start goes on,
  // just with no virtual controls fed.
  DesktopControls::Load();
  if (!engine::SceneManager::LoadFirstScene()) return false;
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  engine::Log::Info("loaded scene '" + scene->name() + "' (" + std::to_string(scene->rootCount()) + " root objects)");
  return true;
}

}  // namespace app
