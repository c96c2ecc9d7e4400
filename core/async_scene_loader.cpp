/*
 * Drives the loading panel from coroutines: a request sets the shared loading flag and progress,
 * shows the panel and starts a routine that moves progress on, while Update copies it to the
 * slider. One routine follows a real scene load, the other a timed run. Both hide the panel before
 * they clear loading.
 */
#include "core/async_scene_loader.h"

#include "core/seams.h"
#include "engine/content/scene_manager.h"
#include "engine/serialization/type_registry.h"

void AsyncSceneLoader::SetPanel(bool shown) {
  if (engine::GameObject* panel = m_Panel.get()) panel->SetActive(shown);
}

void AsyncSceneLoader::Update() {
  if (engine::Slider* slider = m_Slider.get()) slider->set_value(progress + 0.1f);
}

void AsyncSceneLoader::LoadScene(const std::string& name) {
  loading = true;
  progress = 0.0f;
  SetPanel(true);
  StartCoroutine(LoadSceneSteps(name));
}

// The name is taken by value because the routine goes on after LoadScene returns, when the
// caller's string may be gone.
engine::Routine AsyncSceneLoader::LoadSceneSteps(std::string name) {
  co_await engine::WaitForSeconds(0.5f);
  std::shared_ptr<engine::SceneLoadOperation> op = engine::SceneManager::LoadSceneAsync(name);
  // An unknown scene (already logged) leaves the current scene: the panel goes away again.
  while (op && !op->isDone()) {
    progress = op->progress();
    co_await engine::NextFrame();
  }
  SetPanel(false);
  loading = false;
}

void AsyncSceneLoader::ShowLoading() {
  loading = true;
  progress = 0.0f;
  SetPanel(true);
  StartCoroutine(ShowLoadingSteps());
  core::Seam<core::IAdsHub>::Get().SetShowedFirstLoading();
}

engine::Routine AsyncSceneLoader::ShowLoadingSteps() {
  for (int i = 1; i <= 50; ++i) {
    core::IBannerAds& banner = core::Seam<core::IBannerAds>::Get();
    // Tested again at each step, so a banner that comes up during the run is hidden at the next
    // one.
    if (banner.IS_BANNER_ADS_SHOWED()) banner.HideBanner();
    co_await engine::WaitForSeconds(0.1f);
    // Counts finished waits: i = 25 gives 0.5, and i = 50 gives 1 after about 5 s.
    progress = static_cast<float>(i) / 50.0f;
  }
  SetPanel(false);
  core::Seam<core::IBannerAds>::Get().showBanner();
  loading = false;
}

void AsyncSceneLoader::Bind() {
  engine::RegisterType<AsyncSceneLoader>("AsyncSceneLoader")
      .Field("m_Slider", &AsyncSceneLoader::m_Slider)
      .Field("m_Panel", &AsyncSceneLoader::m_Panel);
}
