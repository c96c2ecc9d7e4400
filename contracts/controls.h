#pragma once
// The one door from gameplay code to the on-screen controls: named virtual axes and buttons, and
// the choice of the control panel shown.
#include <string_view>

#include "contracts/controls_type.h"
#include "contracts/vehicle_type.h"

class Controls {
 public:
  // The named virtual axis; 0 for a name no widget registered.
  static float GetAxis(std::string_view axeName);
  // Held / went down this frame / went up this frame. A name queried for the first time is
  // created and reads released.
  static bool GetButton(std::string_view btnName);
  static bool GetButtonDown(std::string_view btnName);
  static bool GetButtonUp(std::string_view btnName);

  // The panel of a vehicle kind (Car, Motorbike, Bicycle, Tank, Copter, Aircraft, Mech); the
  // other kinds change nothing.
  static void SetControlsByVehicle(VehicleType vehicleType);
  static void SetControlsByType(ControlsType controlsType);
  static void SetControlsSubPanel(ControlsType controlsType, int index);
};
