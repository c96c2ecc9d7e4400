#pragma once
// An aircraft: grounded while its reference wheel touches the ground.
#include "vehicles/drivable_vehicle.h"
#include "engine/physics/wheel_collider.h"
namespace Game::Vehicle {

class DrivableAircraft : public DrivableVehicle {
 public:
  static void Bind();
  VehicleType GetVehicleType() const override { return VehicleType::Aircraft; }
  engine::Handle<engine::WheelCollider> referenceWheel;
  bool IsGrounded() const { return referenceWheel && referenceWheel->isGrounded(); }
};

}  // namespace Game::Vehicle
