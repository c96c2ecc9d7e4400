/*
 * Withdraws the tank's get-out button, pending or shown, on closing.
 */
#include "camera/panels/tank_control_panel.h"

#include <stdexcept>

void TankControlPanel::OnClose() {
  CancelDelayedShow();
  SetActive(GetOutButton.get(), false);
}
