/*
 * Swaps the shown sub-panel by index, closing the old one before opening the new.
 */
#include "camera/panels/sub_panels_controller.h"

void SubPanelsController::OnOpen(int index) {
  if (index == currentPanelIndex || index < 0 || index >= static_cast<int>(ControlPanels.size())) return;
  // The list is public and may have shrunk since the last switch, so the old index is checked
  // again before use.
  if (engine::GameObject* current = currentPanelIndex < static_cast<int>(ControlPanels.size())
                                        ? ControlPanels[currentPanelIndex].get()
                                        : nullptr) {
    current->SetActive(false);
    if (auto* panel = current->GetComponent<ControlPanel>()) panel->OnClose();
  }
  if (engine::GameObject* next = ControlPanels[index].get()) {
    next->SetActive(true);
    if (auto* panel = next->GetComponent<ControlPanel>()) panel->OnOpen();
  }
  currentPanelIndex = index;
}
