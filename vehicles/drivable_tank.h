/*
 * Overrides only the kind and the two animation answers; seating, driving and getting out come
 * from DrivableVehicle.
 */
#pragma once
// A tank: entered without animation.
#include "vehicles/drivable_vehicle.h"

namespace Game::Vehicle {

class DrivableTank : public DrivableVehicle {
 public:
  static void Bind();
  VehicleType GetVehicleType() const override { return VehicleType::Tank; }
  bool HasExitAnimation() const override { return false; }
  bool HasEnterAnimation() const override { return false; }
};

}  // namespace Game::Vehicle
