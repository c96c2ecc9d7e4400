/*
 * Picks which on-screen control panel is live by its ControlsType. Awake publishes the manager
 * through a seam, maps the child panels, then finds the panel that is open at start by asking the
 * menu panel manager. Later switches go through SwitchPanel, which relies on that map and on
 * activePanel being the panel last opened.
 */
#include "camera/panels/controls_panel_manager.h"

#include <set>
#include <stdexcept>

#include "camera/panels/sub_panels_controller.h"
#include "engine/base/log.h"
#include "engine/scene/hierarchy_queries.h"

contracts::IMenuPanelManager* ControlsPanelManager::PanelManager() {
  if (!panelManager) panelManager = GetComponent<contracts::IMenuPanelManager>();
  return panelManager.get();
}

void ControlsPanelManager::SetUpPanels() {
  panels.clear();
  for (ControlPanel* panel : GetComponentsInChildren<ControlPanel>(true)) {
    // Skipped before the insert, so a sub-panel sharing a type with a top-level panel is not taken
    // for a duplicate.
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

ControlPanel* ControlsPanelManager::GetControlPanel(contracts::IMenuPanelManager* manager) {
  std::set<contracts::IMenuPanelManager*> seen;  // a manager whose first panel leads back to it ends the search
  engine::GameObject* at = nullptr;
  while (manager && seen.insert(manager).second) {
    engine::Animator* first = manager->FirstOpenPanel();
    // With nothing open, the manager's own object is kept for the log message below.
    at = first ? first->gameObject() : dynamic_cast<engine::Component*>(manager)->gameObject();
    if (!first) break;
    if (auto* panel = at->GetComponent<ControlPanel>()) return panel;
    manager = at->GetComponent<contracts::IMenuPanelManager>();
  }
  engine::Log::Info(std::string("Check ") + (at ? "'" + at->name() + "'" : "the controls object") +
                        " for a ControlPanel or MenuPanelManager component",
                    at);
  throw std::invalid_argument("Can't find ControlPanel component or MenuPanelManager");
}

void ControlsPanelManager::Awake() {
  SceneSingleton::Awake();
  core::Seam<contracts::IControlsPanelManager>::Connect(this);
  SetUpPanels();
  // The search throws instead of returning null, so the next line needs no check.
  activePanel = GetControlPanel(PanelManager());
  activePanel->OnOpen();
}

void ControlsPanelManager::OnDestroy() {
  SceneSingleton::OnDestroy();
  core::Seam<contracts::IControlsPanelManager>::Disconnect(this);
}

void ControlsPanelManager::SwitchPanel(ControlsType type) {
  ControlPanel* panel = panels.at(type).get();
  if (!panel || panel == activePanel.get()) return;
  // The old panel closes before the new one is animated in; activePanel changes last, so
  // ActivePanel() still gives the old panel during both callbacks.
  if (ControlPanel* old = activePanel.get()) old->OnClose();
  if (contracts::IMenuPanelManager* menu = PanelManager()) menu->OpenPanel(panel->PanelAnimator());
  panel->OnOpen();
  activePanel = panel;
}

void ControlsPanelManager::SwitchSubPanel(ControlsType type, int subPanelIndex) {
  SwitchPanel(type);
  // Runs even when SwitchPanel returned early, so the sub-panel can change inside the panel
  // already shown.
  if (auto* controller = dynamic_cast<SubPanelsController*>(activePanel.get())) controller->OnOpen(subPanelIndex);
}
