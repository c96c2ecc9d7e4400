/*
 * Opening and closing switch the same widgets; closing also cancels the pending show, so the
 * get-out button cannot reappear afterwards.
 */
#include "camera/panels/bike_control_panel.h"

void BikeControlPanel::OnOpen() {
  for (const auto& stick : Joysticks) SetEnabled(stick.get(), true);
  SetEnabled(ButtonManager.get(), true);
  ShowLater(GetOutButton.get(), GetInAnimationLength);
}

void BikeControlPanel::OnClose() {
  for (const auto& stick : Joysticks) SetEnabled(stick.get(), false);
  SetEnabled(ButtonManager.get(), false);
  CancelDelayedShow();
  SetActive(GetOutButton.get(), false);
}
