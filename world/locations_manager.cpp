/*
 * Brings the game back from an interior to the city when the player dies.
 */
#include "world/locations_manager.h"

#include "contracts/controls.h"
#include "engine/content/scene_manager.h"

void LocationsManager::PlayerDieEvent() {
  if (!InLocation()) return;
  engine::SceneManager::UnloadSceneAsync(lastLocationScene);
  if (uiGame) uiGame->SetActive(true);
  if (uiMain) uiMain->SetActive(true);
  Controls::SetControlsByType(ControlsType::Character);
  // Raised before the location is cleared, so InLocation is still true at this point.
  if (GameEvent* exit = lastLocationExitEvent.get()) exit->Raise();
  lastLocationScene.clear();
  lastLocationExitEvent = nullptr;
}
