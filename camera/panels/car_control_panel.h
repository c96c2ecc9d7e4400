#pragma once
// Cars: every stick and pad among the panel's children, inactive ones included, is enabled on
// opening and disabled on closing.
#include "camera/panels/control_panel.h"

class CarControlPanel : public ControlPanel {
 public:
  void OnOpen() override { SetWidgets(true); }
  void OnClose() override { SetWidgets(false); }

 private:
  void SetWidgets(bool on);
};
