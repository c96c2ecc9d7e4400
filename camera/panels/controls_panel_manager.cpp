#include "camera/panels/controls_panel_manager.h"

#include <set>
#include <stdexcept>

#include "camera/panels/sub_panels_controller.h"
#include "engine/base/log.h"
#include "engine/scene/hierarchy_queries.h"

ControlsPanelManager* ControlsPanelManager::Instance() {
  if (!instance_) {
    if (engine::GameObject* go = engine::GameObject::Find(ControlsPath))
      instance_ = go->GetComponent<ControlsPanelManager>();
  }
  return instance_.get();
}

MenuPanelManager* ControlsPanelManager::PanelManager() {
  if (!panelManager) panelManager = GetComponent<MenuPanelManager>();
  return panelManager.get();
}

void ControlsPanelManager::SetUpPanels() {
  panels.clear();
  for (ControlPanel* panel : GetComponentsInChildren<ControlPanel>(true)) {
    if (dynamic_cast<SubPanel*>(panel)) continue;
    if (!panels.emplace(panel->ControlsType, panel).second)
      throw std::invalid_argument("ControlsPanelManager: a second panel of type " +
                                  std::string(engine::EnumName(panel->ControlsType)));
  }
}

engine::Transform* ControlsPanelManager::GetControlPanel(ControlsType type) {
  SetUpPanels();
  ControlPanel* panel = panels.at(type).get();
  return panel ? panel->transform() : nullptr;
}

ControlPanel* ControlsPanelManager::GetControlPanel(MenuPanelManager* manager) {
  std::set<MenuPanelManager*> seen;  // a manager whose first panel leads back to it ends the search
  engine::GameObject* at = nullptr;
  while (manager && seen.insert(manager).second) {
    engine::Animator* first = manager->FirstOpen.get();
    at = first ? first->gameObject() : manager->gameObject();
    if (!first) break;
    if (auto* panel = at->GetComponent<ControlPanel>()) return panel;
    manager = at->GetComponent<MenuPanelManager>();
  }
  engine::Log::Info(std::string("Check ") + (at ? "'" + at->name() + "'" : "the controls object") +
                        " for a ControlPanel or MenuPanelManager component",
                    at);
  throw std::invalid_argument("Can't find ControlPanel component or MenuPanelManager");
}

void ControlsPanelManager::Awake() {
  instance_ = this;
  SetUpPanels();
  activePanel = GetControlPanel(PanelManager());
  activePanel->OnOpen();
}

void ControlsPanelManager::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void ControlsPanelManager::SwitchPanel(ControlsType type) {
  ControlPanel* panel = panels.at(type).get();
  if (!panel || panel == activePanel.get()) return;
  if (ControlPanel* old = activePanel.get()) old->OnClose();
  if (MenuPanelManager* menu = PanelManager()) menu->OpenPanel(panel->PanelAnimator());
  panel->OnOpen();
  activePanel = panel;
}

void ControlsPanelManager::SwitchSubPanel(ControlsType type, int subPanelIndex) {
  SwitchPanel(type);
  if (auto* controller = dynamic_cast<SubPanelsController*>(activePanel.get())) controller->OnOpen(subPanelIndex);
}
