#include "core/load_scene_controller.h"

#include "core/m_application.h"
#include "core/services_seam.h"
#include "engine/content/scene_manager.h"

void LoadSceneController::Load() {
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
    if (toGame)
      if (auto* hub = CoreServices::RequireAdsHub()) hub->SetSelectedGameMode(buttonMode);
    loader->LoadScene(target);
    return;
  }
  if (MenuState != Constants::MenuState::None) MApplication::MenuState(MenuState);
  engine::SceneManager::LoadScene(target);
  auto* hub = CoreServices::RequireAdsHub();
  if (!hub) return;
  if (toGame)
    hub->SetSelectedGameMode(buttonMode);
  else
    hub->ResetTimeAutoAdsPopup();
  hub->StartFuncWaitTime(1.0f, [target] {
    if (auto* h = CoreServices::AdsHub()) h->ShowIntertestial(target);
  });
}
