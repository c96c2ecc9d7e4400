/*
 * Switches the mech's widgets on open and close; the side-turn buttons are shown by a separate
 * call.
 */
#include "camera/panels/mech_control_panel.h"

#include <stdexcept>

void MechControlPanel::EnableToSideRotationButtons() {
  SetActive(RotateLeft.get(), true);
  SetActive(RotateRight.get(), true);
}

void MechControlPanel::OnOpen() {
  SetEnabled(AimJoystick.get(), false);
  SetEnabled(RotatePad.get(), true);
  SetEnabled(MoveJoystick.get(), true);
  ShowLater(GetOutButton.get(), GetInAnimationLength);
}

void MechControlPanel::OnClose() {
  SetEnabled(AimJoystick.get(), false);
  SetEnabled(RotatePad.get(), false);
  SetEnabled(MoveJoystick.get(), false);
  // Cancelled along with hiding the button, so a pending show cannot bring it back after closing.
  CancelDelayedShow();
  SetActive(GetOutButton.get(), false);
  SetActive(RotateLeft.get(), false);
  SetActive(RotateRight.get(), false);
}
