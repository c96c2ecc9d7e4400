/*
 * Forwards axis and button queries straight to the virtual input, and panel requests to the panel
 * manager found through the seam. The manager is looked up again on each request, so nothing is
 * cached here. Vehicle kinds are first translated to a panel type and then take the same path as a
 * direct request.
 */
#include "contracts/controls.h"

#include "contracts/i_controls_panel_manager.h"
#include "engine/base/log.h"
#include "engine/input/virtual_input.h"

float Controls::GetAxis(std::string_view axeName) { return engine::VirtualInput::GetAxis(axeName); }
bool Controls::GetButton(std::string_view btnName) { return engine::VirtualInput::GetButton(btnName); }
bool Controls::GetButtonDown(std::string_view btnName) { return engine::VirtualInput::GetButtonDown(btnName); }
bool Controls::GetButtonUp(std::string_view btnName) { return engine::VirtualInput::GetButtonUp(btnName); }

namespace {
// Returns null after logging an error when no manager is found; both callers test the pointer and
// then leave the panel as it was.
contracts::IControlsPanelManager* PanelManager() {
  contracts::IControlsPanelManager* manager = core::Seam<contracts::IControlsPanelManager>::Find();
  if (!manager) engine::Log::Error("ControlsPanelManager is not initialized");
  return manager;
}
}  // namespace

void Controls::SetControlsByVehicle(VehicleType vehicleType) {
  // The two enums use different names, so the mapping is spelled out: Motorbike becomes Moto and
  // Bicycle becomes Bike.
  switch (vehicleType) {
    case VehicleType::Car: return SetControlsByType(ControlsType::Car);
    case VehicleType::Motorbike: return SetControlsByType(ControlsType::Moto);
    case VehicleType::Bicycle: return SetControlsByType(ControlsType::Bike);
    case VehicleType::Tank: return SetControlsByType(ControlsType::Tank);
    case VehicleType::Copter: return SetControlsByType(ControlsType::Copter);
    case VehicleType::Aircraft: return SetControlsByType(ControlsType::Aircraft);
    case VehicleType::Mech: return SetControlsByType(ControlsType::Mech);
    default: return;
  }
}

void Controls::SetControlsByType(ControlsType controlsType) {
  if (contracts::IControlsPanelManager* manager = PanelManager()) manager->SwitchPanel(controlsType);
}

void Controls::SetControlsSubPanel(ControlsType controlsType, int index) {
  if (contracts::IControlsPanelManager* manager = PanelManager()) manager->SwitchSubPanel(controlsType, index);
}
