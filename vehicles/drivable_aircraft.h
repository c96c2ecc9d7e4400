#pragma once
// An aircraft: grounded while its reference wheel touches the ground.
#include "contracts/i_drivable_aircraft.h"
#include "vehicles/drivable_vehicle.h"
#include "engine/physics/wheel_collider.h"
namespace Game::Vehicle {

class DrivableAircraft : public DrivableVehicle, public contracts::IDrivableAircraft {
 public:
  static void Bind();
  VehicleType GetVehicleType() const override { return VehicleType::Aircraft; }
  engine::Handle<engine::WheelCollider> referenceWheel;
  bool IsGrounded() const override { return referenceWheel && referenceWheel->isGrounded(); }
};

}  // namespace Game::Vehicle
