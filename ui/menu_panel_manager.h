#pragma once
// Keeps one panel of a screen open: opening a panel closes the one open before it.
#include "engine/animation/animator.h"
#include "engine/scene/world.h"

class MenuPanelManager : public engine::Behaviour {
 public:
  static void Bind();
  // The panel this manager opens first.
  engine::Handle<engine::Animator> FirstOpen;

  // Closes the open panel ("Open" flag cleared, object deactivated) and opens the given one
  // (object activated, "Open" flag set), which becomes the current panel.
  void OpenPanel(engine::Animator* panel);
  engine::Animator* CurrentPanel() const { return currentPanelAnimator.get(); }

  // Opens FirstOpen unless a panel was opened already.
  void Start() override;

 private:
  engine::Handle<engine::Animator> currentPanelAnimator;
};
