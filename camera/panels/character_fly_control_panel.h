/*
 * Forwards opening and closing to the shared character_widgets helpers, which skip a null widget,
 * so a handle may stay unset without stopping the others from being switched.
 */
#pragma once
// The character in flight.
#include "camera/panels/control_panel.h"
#include "camera/panels/character_widgets.h"

class CharacterFlyControlPanel : public ControlPanel {
 public:
  using ControlPanelBase = ControlPanel;
  engine::Handle<JoyPad> AimJoystick;
  engine::Handle<TouchPad> RotatePad;
  engine::Handle<Joystick> MoveJoystick;

  void OnOpen() override { character_widgets::Open(AimJoystick.get(), RotatePad.get(), MoveJoystick.get()); }
  void OnClose() override { character_widgets::Close(AimJoystick.get(), RotatePad.get(), MoveJoystick.get()); }
};
