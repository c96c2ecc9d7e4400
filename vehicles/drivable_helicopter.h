#pragma once
// A helicopter.
#include "vehicles/drivable_vehicle.h"

namespace Game::Vehicle {

class DrivableHelicopter : public DrivableVehicle {
 public:
  static void Bind();
  VehicleType GetVehicleType() const override { return VehicleType::Copter; }
  // Written by its controller.
  bool IsGrounded = true;
};

}  // namespace Game::Vehicle
