/*
 * Keeps track of the current panel and moves between panels in two ways: OpenPanel replaces the
 * current one, while SwitchPanel toggles against FirstOpen and may ask for an ad. Both deactivate
 * the old panel before activating the next and report each change to analytics, if connected.
 */
#include "ui/menu_panel_manager.h"

#include <string>

#include "contracts/i_firebase_analytics_manager.h"
#include "core/seams.h"
#include "engine/serialization/type_registry.h"

namespace {
void PanelReport(const std::string& panel, bool shown) {
  if (auto* analytics = core::Seam<contracts::IFirebaseAnalyticsManager>::Find()) {
    if (shown)
      analytics->LogEvent_POPUP_SHOW(panel, true);
    else
      analytics->LogEvent_POPUP_CLOSE(panel, true);
  }
}
}  // namespace

void MenuPanelManager::OpenPanel(engine::Animator* panel) {
  // Reopening the current panel skips the closing but still activates and reports it again.
  if (engine::Animator* open = currentPanelAnimator.get(); open && open != panel) {
    open->SetBool("Open", false);
    open->gameObject()->SetActive(false);
    PanelReport(open->gameObject()->name(), false);
  }
  // Passing null closes the current panel and leaves none open.
  currentPanelAnimator = panel;
  if (!panel) return;
  panel->gameObject()->SetActive(true);
  panel->SetBool("Open", true);
  PanelReport(panel->gameObject()->name(), true);
}

void MenuPanelManager::SwitchPanel(engine::Animator* panel) {
  // Returns the closed panel's name, or an empty string when none was open.
  auto close = [this] {
    engine::Animator* open = currentPanelAnimator.get();
    if (!open) return std::string();
    open->SetBool("Open", false);
    open->gameObject()->SetActive(false);
    PanelReport(open->gameObject()->name(), false);
    return open->gameObject()->name();
  };
  engine::Animator* next = panel;
  // Switching to the panel already open closes it and returns to FirstOpen, with no ad request on
  // this path.
  if (panel && panel == currentPanelAnimator.get()) {
    close();
    next = FirstOpen.get();
  } else {
    std::string closed = close();
    // An empty name means nothing was left, so no ad is requested.
    if (!closed.empty() && closed != "Pause") core::Seam<core::IAdsHub>::Get().ShowIntertestial(closed);
  }
  currentPanelAnimator = next;
  if (!next) return;
  next->SetBool("Open", false);
  next->gameObject()->SetActive(true);
  PanelReport(next->gameObject()->name(), true);
}

void MenuPanelManager::Start() {
  // A panel opened before Start stays; FirstOpen does not replace it.
  if (!currentPanelAnimator && FirstOpen) OpenPanel(FirstOpen.get());
}

void MenuPanelManager::Bind() {
  engine::RegisterType<MenuPanelManager>("MenuPanelManager").Field("FirstOpen", &MenuPanelManager::FirstOpen);
}
