#include "camera/panels/helicopter_control_panel.h"

#include <stdexcept>

HelicopterControlPanel* HelicopterControlPanel::Instance() {
  if (!instance_) throw std::runtime_error("HelicopterControlPanel is not initialized");
  return instance_.get();
}

void HelicopterControlPanel::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void HelicopterControlPanel::SetComponentActiveStatus(bool s) {
  SetEnabled(AimJoystick.get(), false);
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
