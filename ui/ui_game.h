#pragma once
// The game screen: pause and resume, and the callbacks other parts hang on them.
#include <functional>

#include "contracts/i_ui_game.h"
#include "core/scene_singleton.h"

// The last game screen to wake is the one; it offers itself to the other subsystems.
class UIGame : public core::SceneSingleton<UIGame>, public contracts::IUIGame {
 public:
  static UIGame* Instance() { return Find(); }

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
  // OnPausePanelOpen becomes the callbacks set so far, then listener.
  void AddOnPausePanelOpen(std::function<void()> listener) override;

  void Awake() override {
    SceneSingleton::Awake();
    core::Seam<contracts::IUIGame>::Connect(this);
  }
  void OnDestroy() override {
    SceneSingleton::OnDestroy();
    core::Seam<contracts::IUIGame>::Disconnect(this);
  }
};
