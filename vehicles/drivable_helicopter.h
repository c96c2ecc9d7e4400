/*
 * Reports its kind and a grounded flag that starts true and is read back through Grounded(), with
 * no ground test of its own.
 */
#pragma once
// A helicopter.
#include "contracts/i_drivable_helicopter.h"
#include "vehicles/drivable_vehicle.h"

namespace Game::Vehicle {

class DrivableHelicopter : public DrivableVehicle, public contracts::IDrivableHelicopter {
 public:
  static void Bind();
  VehicleType GetVehicleType() const override { return VehicleType::Copter; }
  // Written by its controller.
  bool IsGrounded = true;
  bool Grounded() const override { return IsGrounded; }
};

}  // namespace Game::Vehicle
