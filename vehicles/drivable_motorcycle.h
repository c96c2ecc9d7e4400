#pragma once
// A motorbike.
#include "vehicles/drivable_vehicle.h"

namespace Game::Vehicle {

class DrivableMotorcycle : public DrivableVehicle {
 public:
  static void Bind();
  VehicleType GetVehicleType() const override { return VehicleType::Motorbike; }
  // Refused only while deep in water and in it.
  bool IsAbleToEnter() override;
};

}  // namespace Game::Vehicle
