#pragma once
// A vehicle's model settings (Game::Vehicle::VehicleSpecific), as other subsystems see them: given
// by the drivable vehicle.
#include "contracts/vehicle_list.h"
#include "engine/math/vector3.h"

namespace engine {
class Transform;
}

namespace contracts {

class IVehicleSpecific {
 public:
  virtual ~IVehicleSpecific() = default;
  virtual VehicleList GetName() const = 0;
  // The player's seat rig: its own skeleton when it has one, else the shared one.
  virtual engine::Transform* GetPlayerSkeleton() const = 0;
  // Where the player's driver status sits in the vehicle.
  virtual engine::Vector3 GetPlayerDriverStatusPosition() const = 0;
  virtual engine::Vector3 GetPlayerDriverStatusRotation() const = 0;
};

}  // namespace contracts
