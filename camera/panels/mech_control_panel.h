#pragma once
// Walking mechs: aim pad, look pad, move stick, the reload indicator, the side-turn buttons of the
// big-foot mech and a get-out button shown once the get-in animation has played.
#include "camera/panels/control_panel.h"
#include "core/scene_singleton.h"
#include "camera/widgets/joy_pad.h"
#include "camera/widgets/joystick.h"
#include "camera/widgets/touch_pad.h"
#include "engine/ui/graphic.h"

class MechControlPanel : public core::SceneSingleton<MechControlPanel, ControlPanel> {
 public:
  engine::Handle<JoyPad> AimJoystick;
  engine::Handle<TouchPad> RotatePad;
  engine::Handle<Joystick> MoveJoystick;
  engine::Handle<engine::Image> ReloadIndicator;
  engine::Handle<engine::GameObject> GetOutButton;
  engine::Handle<engine::GameObject> RotateRight;
  engine::Handle<engine::GameObject> RotateLeft;
  bool isBigFoot = false;  // not read
  float GetInAnimationLength = 0.0f;

  // The panel once it woke; before that throws std::runtime_error "MechControlPanel is not
  // initialized".
  static MechControlPanel* Instance() { return &Require("MechControlPanel"); }

  // Shows the side-turn buttons (the big-foot mech's set-up calls it).
  void EnableToSideRotationButtons();

  void OnOpen() override;
  void OnClose() override;
};
