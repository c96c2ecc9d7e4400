/*
 * Switches the helicopter widgets together on open and close, with the get-out button following on
 * a delay.
 */
#include "camera/panels/helicopter_control_panel.h"

#include <stdexcept>

void HelicopterControlPanel::SetComponentActiveStatus(bool s) {
  SetEnabled(AimJoystick.get(), false);
  // Hidden on opening too, so the button appears only through ShowLater.
  SetActive(GetOutButton.get(), false);
  SetEnabled(RotatePad.get(), s);
  SetEnabled(MoveJoystick.get(), s);
}

void HelicopterControlPanel::OnOpen() {
  SetComponentActiveStatus(true);
  ShowLater(GetOutButton.get(), GetInAnimationLength);
}

void HelicopterControlPanel::OnClose() {
  CancelDelayedShow();
  SetComponentActiveStatus(false);
}
