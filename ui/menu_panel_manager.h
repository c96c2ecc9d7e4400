#pragma once
// Keeps one panel of a screen open: opening a panel closes the one open before it.
#include <functional>
#include <string>

#include "contracts/i_menu_panel_manager.h"
#include "engine/animation/animator.h"
#include "engine/scene/world.h"

class MenuPanelManager : public engine::Behaviour, public contracts::IMenuPanelManager {
 public:
  // Where panel changes are reported (the analytics logger installs itself; unset: nothing).
  // Called with the panel object's name and true when it is shown, false when it is closed.
  static std::function<void(const std::string& panel, bool shown)>& PanelReport() {
    static std::function<void(const std::string&, bool)> report;
    return report;
  }

  static void Bind();
  // The panel this manager opens first.
  engine::Handle<engine::Animator> FirstOpen;

  // Closes the open panel ("Open" flag cleared, object deactivated) and opens the given one
  // (object activated, "Open" flag set), which becomes the current panel.
  void OpenPanel(engine::Animator* panel) override;
  engine::Animator* FirstOpenPanel() const override { return FirstOpen.get(); }
  // Toggles between a panel and FirstOpen: the open panel is closed; the given one opens unless it
  // was the open one, which brings FirstOpen back. Leaving a panel other than "Pause" asks the ads
  // hub for an interstitial named after it. The "Open" flag is left false.
  void SwitchPanel(engine::Animator* panel);
  engine::Animator* CurrentPanel() const { return currentPanelAnimator.get(); }

  // Opens FirstOpen unless a panel was opened already.
  void Start() override;

 private:
  engine::Handle<engine::Animator> currentPanelAnimator;
};
