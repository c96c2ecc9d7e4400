#include "camera/panels/aircraft_control_panel.h"

#include <stdexcept>

AircraftControlPanel* AircraftControlPanel::Instance() {
  if (!instance_) throw std::runtime_error("AircraftControlPanel is not initialized");
  return instance_.get();
}

void AircraftControlPanel::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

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
