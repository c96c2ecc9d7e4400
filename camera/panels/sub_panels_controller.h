#pragma once
// A panel made of sub-panels of which one is shown at a time.
#include <vector>

#include "camera/panels/control_panel.h"

class SubPanelsController : public ControlPanel {
 public:
  std::vector<engine::Handle<engine::GameObject>> ControlPanels;
  int IndexForFirstPanel = 0;  // set on the object, not read

  void OnOpen() override {}
  // Shows sub-panel `index` in place of the current one; the current index, or one outside the
  // list, changes nothing.
  void OnOpen(int index);
  void OnOpen(::ControlsType) {}
  int CurrentPanelIndex() const { return currentPanelIndex; }

 private:
  int currentPanelIndex = 0;
};
