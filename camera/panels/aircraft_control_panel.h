#pragma once
// Aircraft: the move stick, the throttle slider the aircraft controller reads and a get-out button
// shown 5 s after opening.
#include "camera/panels/control_panel.h"
#include "core/scene_singleton.h"
#include "camera/widgets/joystick.h"
#include "engine/ui/selectable.h"

class AircraftControlPanel : public core::SceneSingleton<AircraftControlPanel, ControlPanel> {
 public:
  static constexpr float GetInAnimationLength = 5.0f;

  engine::Handle<Joystick> MoveJoystick;
  engine::Handle<engine::GameObject> GetOutButton;
  engine::Handle<engine::Slider> AircraftSpeedSlider;

  // The panel once it woke; before that throws std::runtime_error "AircraftControlPanel is not
  // initialized".
  static AircraftControlPanel* Instance() { return &Require("AircraftControlPanel"); }

  // Hides the get-out button and sets the move stick's enabled state.
  void SetComponentActiveStatus(bool s);

  void OnOpen() override;
  void OnClose() override;
};
