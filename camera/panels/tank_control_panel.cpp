#include "camera/panels/tank_control_panel.h"

#include <stdexcept>

TankControlPanel* TankControlPanel::Instance() {
  if (!instance_) throw std::runtime_error("TankControlPanel is not initialized");
  return instance_.get();
}

void TankControlPanel::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void TankControlPanel::OnClose() {
  CancelDelayedShow();
  SetActive(GetOutButton.get(), false);
}
