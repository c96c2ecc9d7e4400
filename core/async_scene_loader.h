#pragma once
// The loading panel of a scene: asynchronous loads with a progress bar, and the menu's timed
// start-up screen.
#include <string>

#include "engine/scene/world.h"
#include "engine/ui/selectable.h"

class AsyncSceneLoader : public engine::Behaviour {
 public:
  static void Bind();
  engine::Handle<engine::Slider> m_Slider;
  engine::Handle<engine::GameObject> m_Panel;
  float progress = 0.0f;
  // From the request until the panel is hidden.
  bool loading = false;

  // The newest loader that woke.
  static AsyncSceneLoader* Instance() { return instance_.get(); }

  // 50 steps of 0.1 s with the banner hidden, then the banner shows.
  void ShowLoading();
  // Shows the panel, waits 0.5 s, then loads the scene asynchronously (replacing the current
  // one) with the progress on the bar.
  void LoadScene(const std::string& name);

  void Awake() override { instance_ = this; }
  // The bar reads progress + 0.1, so it never shows empty.
  void Update() override;

 private:
  engine::Routine ShowLoadingSteps();
  engine::Routine LoadSceneSteps(std::string name);
  void SetPanel(bool shown);
  static inline engine::Handle<AsyncSceneLoader> instance_;
};
