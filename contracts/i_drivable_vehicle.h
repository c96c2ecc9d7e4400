#pragma once
// A drivable vehicle (Game::Vehicle::DrivableVehicle), as other subsystems see it: found on the
// vehicle's object.
#include "contracts/vehicle_type.h"
#include "engine/scene/object.h"

class DummyDriver;
class HitEntity;
namespace engine {
class GameObject;
}

namespace contracts {

class IVehicleStatus;

class IDrivableVehicle {
 public:
  virtual ~IDrivableVehicle() = default;
  virtual VehicleType GetVehicleType() const = 0;
  // The health part of the vehicle, or none.
  virtual IVehicleStatus* GetVehicleStatus() = 0;
  virtual void StopVehicle() = 0;
  // Seats a driver: a driver status under the vehicle takes the driver object's health, defence
  // and faction and becomes the current driver. Gives that status.
  virtual HitEntity* SeatDriver(engine::GameObject* driverObject) = 0;
  // The status stops being the current driver, when it is.
  virtual void ReleaseDriver(HitEntity* status) = 0;
  // The driver status seated now, or none.
  virtual HitEntity* CurrentDriverEntity() const = 0;
  // The traffic NPC seated in it; the NPC sets and clears it.
  virtual engine::Handle<::DummyDriver>& SeatedDummyDriver() = 0;
};

}  // namespace contracts
