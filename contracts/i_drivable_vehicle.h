#pragma once
// A drivable vehicle (Game::Vehicle::DrivableVehicle), as other subsystems see it: found on the
// vehicle's object.
#include "contracts/vehicle_type.h"

namespace contracts {

class IVehicleStatus;

class IDrivableVehicle {
 public:
  virtual ~IDrivableVehicle() = default;
  virtual VehicleType GetVehicleType() const = 0;
  // The health part of the vehicle, or none.
  virtual IVehicleStatus* GetVehicleStatus() = 0;
};

}  // namespace contracts
