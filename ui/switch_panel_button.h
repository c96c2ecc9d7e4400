#pragma once
// A button's panel: pressing the button (its call list names Switch) switches the scene's panel
// manager to this panel, or back to the first panel when it is the open one. Call lists carry no
// argument, so the panel the button names is held here.
#include "engine/animation/animator.h"
#include "engine/scene/world.h"

class MenuPanelManager;

namespace Game::UI {

class SwitchPanelButton : public engine::Behaviour {
 public:
  static void Bind();
  // The manager to ask (the scene's first one when unset) and the panel to switch to.
  engine::Handle<MenuPanelManager> PanelManager;
  engine::Handle<engine::Animator> Panel;

  void Switch();
};

}  // namespace Game::UI
