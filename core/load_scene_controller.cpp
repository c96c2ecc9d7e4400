/*
 * Switches to the scene set in the serialized fields and tells the ads hub about it. Load only
 * schedules the work; DelayLoad does it, through the loading panel if a loader is alive and
 * directly otherwise.
 */
#include "core/load_scene_controller.h"

#include "core/m_application.h"
#include "core/seams.h"
#include "engine/content/scene_manager.h"
#include "engine/serialization/type_registry.h"

void LoadSceneController::Load() {
  // The delayed call holds a handle, not a bare this: if the controller is destroyed during Delay,
  // the call does nothing.
  engine::Handle<LoadSceneController> self(this);
  Invoke(
      [self] {
        if (self) self->DelayLoad();
      },
      Delay);
}

void LoadSceneController::DelayLoad() {
  const std::string target = Constants::SceneName(SceneToLoad);
  const bool toGame = SceneToLoad == Constants::Scenes::Game;
  if (AsyncSceneLoader* loader = Loader.get()) {
    if (toGame) core::Seam<core::IAdsHub>::Get().SetSelectedGameMode(buttonMode);
    loader->LoadScene(target);
    return;
  }
  if (MenuState != Constants::MenuState::None) MApplication::MenuState(MenuState);
  engine::SceneManager::LoadScene(target);
  core::IAdsHub& hub = core::Seam<core::IAdsHub>::Get();
  if (toGame)
    hub.SetSelectedGameMode(buttonMode);
  else
    hub.ResetTimeAutoAdsPopup();
  // The callback captures a copy of the scene name and nothing of the controller, so it stays
  // valid if the scene change destroys the controller first.
  hub.StartFuncWaitTime(1.0f, [target] { core::Seam<core::IAdsHub>::Get().ShowIntertestial(target); });
}

void LoadSceneController::Bind() {
  engine::RegisterType<LoadSceneController>("LoadSceneController")
      .Field("SceneToLoad", &LoadSceneController::SceneToLoad)
      .Field("MenuState", &LoadSceneController::MenuState)
      .Field("buttonMode", &LoadSceneController::buttonMode)
      .Field("Loader", &LoadSceneController::Loader)
      .Field("Delay", &LoadSceneController::Delay)
      .Method("Load", &LoadSceneController::Load);
}
