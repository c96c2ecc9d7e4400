#pragma once
// Opens one panel through a panel manager: the call a button makes to show a screen (button calls
// carry no argument, so the panel is named here).
#include "engine/animation/animator.h"
#include "engine/scene/component.h"
#include "ui/menu_panel_manager.h"

class PanelOpener : public engine::Behaviour {
 public:
  static void Bind();

  engine::Handle<MenuPanelManager> PanelManager;
  engine::Handle<engine::Animator> Panel;

  PanelOpener() = default;
  PanelOpener(const PanelOpener& o) : engine::Behaviour(o), PanelManager(o.PanelManager), Panel(o.Panel) {}

  // PanelManager.OpenPanel(Panel); nothing without a manager.
  void Open();
};
