#pragma once
// Keeps one panel of a screen open: opening a panel closes the one open before it.
#include <string>

#include "contracts/i_menu_panel_manager.h"
#include "engine/animation/animator.h"
#include "engine/scene/world.h"

// Panel changes are reported to the analytics logger when one is connected: the panel object's
// name, shown or closed.
class MenuPanelManager : public engine::Behaviour, public contracts::IMenuPanelManager {
 public:
  static void Bind();
  // The panel this manager opens first.
  engine::Handle<engine::Animator> FirstOpen;

  // Closes the open panel ("Open" flag cleared, object deactivated) and opens the given one
  // (object activated, "Open" flag set), which becomes the current panel.
  void OpenPanel(engine::Animator* panel) override;
  // Toggles between a panel and FirstOpen: the open panel is closed; the given one opens unless it
  // was the open one, which brings FirstOpen back. Leaving a panel other than "Pause" asks the ads
  // hub for an interstitial named after it. The "Open" flag is left false.
  void SwitchPanel(engine::Animator* panel);
  engine::Animator* CurrentPanel() const override { return currentPanelAnimator.get(); }
  engine::Animator* FirstOpenPanel() const override { return FirstOpen.get(); }

  // Opens FirstOpen unless a panel was opened already.
  void Start() override;

 private:
  engine::Handle<engine::Animator> currentPanelAnimator;
};
