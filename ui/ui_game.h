#pragma once
// The game screen: pause and resume, and the callbacks other parts hang on them.
#include <functional>

#include "engine/scene/component.h"

class UIGame : public engine::Behaviour {
 public:
  static UIGame* Instance() { return instance_.get(); }

  // Raised when the pause panel opens.
  std::function<void()> OnPausePanelOpen;
  // Raised when the player leaves to the menu.
  std::function<void()> OnExitInMenu;

  // Raises OnPausePanelOpen (when set) and pauses the game.
  void Pause();
  void Resume();
  // Raises OnExitInMenu (when set).
  void ExitInMenu() {
    if (OnExitInMenu) OnExitInMenu();
  }

  void Awake() override { instance_ = this; }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  static inline engine::Handle<UIGame> instance_;
};
