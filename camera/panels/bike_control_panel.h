#pragma once
// Bicycles: the sticks and the axis buttons, and a get-out button shown once the get-in
// animation has played.
#include <vector>

#include "camera/panels/control_panel.h"
#include "camera/widgets/control_button_manager.h"
#include "camera/widgets/joystick.h"

class BikeControlPanel : public ControlPanel {
 public:
  std::vector<engine::Handle<Joystick>> Joysticks;
  engine::Handle<ControlButtonManager> ButtonManager;
  engine::Handle<engine::GameObject> GetOutButton;
  float GetInAnimationLength = 0.0f;

  void OnOpen() override;
  void OnClose() override;
};
