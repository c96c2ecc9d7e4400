/*
 * Closing cancels the pending show before hiding the get-out button, so the delayed call cannot
 * bring it back on a closed panel.
 */
#include "camera/panels/aircraft_control_panel.h"

#include <stdexcept>

void AircraftControlPanel::SetComponentActiveStatus(bool s) {
  SetActive(GetOutButton.get(), false);
  SetEnabled(MoveJoystick.get(), s);
}

void AircraftControlPanel::OnOpen() {
  SetComponentActiveStatus(true);
  ShowLater(GetOutButton.get(), GetInAnimationLength);
}

void AircraftControlPanel::OnClose() {
  CancelDelayedShow();
  SetComponentActiveStatus(false);
}
