/*
 * Reloads whichever scene is active by loading it again under its own name; with no active scene,
 * a click does nothing.
 */
#include "core/dev/level_reset.h"

#include "engine/content/scene_manager.h"
#include "engine/serialization/type_registry.h"

void LevelReset::OnPointerClick(engine::PointerEventData&) { ResetLevel(); }

void LevelReset::ResetLevel() {
  if (engine::Scene* scene = engine::SceneManager::GetActiveScene()) engine::SceneManager::LoadSceneAsync(scene->name());
}

void LevelReset::Bind() { engine::RegisterType<LevelReset>("LevelReset").Method("ResetLevel", &LevelReset::ResetLevel); }
