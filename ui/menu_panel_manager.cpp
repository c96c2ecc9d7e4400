#include "ui/menu_panel_manager.h"
#include "engine/serialization/type_registry.h"

void MenuPanelManager::OpenPanel(engine::Animator* panel) {
  if (engine::Animator* open = currentPanelAnimator.get(); open && open != panel) {
    open->SetBool("Open", false);
    open->gameObject()->SetActive(false);
    if (PanelReport()) PanelReport()(open->gameObject()->name(), false);
  }
  currentPanelAnimator = panel;
  if (!panel) return;
  panel->gameObject()->SetActive(true);
  panel->SetBool("Open", true);
  if (PanelReport()) PanelReport()(panel->gameObject()->name(), true);
}

void MenuPanelManager::Start() {
  if (!currentPanelAnimator && FirstOpen) OpenPanel(FirstOpen.get());
}

void MenuPanelManager::Bind() {
  engine::RegisterType<MenuPanelManager>("MenuPanelManager").Field("FirstOpen", &MenuPanelManager::FirstOpen);
}
