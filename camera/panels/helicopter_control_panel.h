#pragma once
// Helicopters: aim pad, look pad, move stick, the reload indicator the gun controller fills and a
// get-out button shown 5 s after opening.
#include "camera/panels/control_panel.h"
#include "core/scene_singleton.h"
#include "camera/widgets/joy_pad.h"
#include "camera/widgets/joystick.h"
#include "camera/widgets/touch_pad.h"
#include "engine/ui/graphic.h"

class HelicopterControlPanel : public core::SceneSingleton<HelicopterControlPanel, ControlPanel> {
 public:
  static constexpr float GetInAnimationLength = 5.0f;

  engine::Handle<JoyPad> AimJoystick;
  engine::Handle<TouchPad> RotatePad;
  engine::Handle<Joystick> MoveJoystick;
  engine::Handle<engine::Image> ReloadIndicator;
  engine::Handle<engine::GameObject> GetOutButton;

  // The panel once it woke; before that throws std::runtime_error "HelicopterControlPanel is not
  // initialized".
  static HelicopterControlPanel* Instance() { return &Require("HelicopterControlPanel"); }

  // Disables the aim pad, hides the get-out button and sets the enabled state of the look pad and
  // the move stick.
  void SetComponentActiveStatus(bool s);

  void OnOpen() override;
  void OnClose() override;
};
