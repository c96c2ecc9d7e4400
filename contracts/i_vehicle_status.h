#pragma once
// The health part of a vehicle (Game::Vehicle::VehicleStatus, a HitEntity), as other subsystems
// see it: found on the vehicle or cast from its hit entity.
class HitEntity;

namespace contracts {

class IVehicleStatus {
 public:
  virtual ~IVehicleStatus() = default;
  // The one driving, or none.
  virtual HitEntity* GetVehicleDriver() const = 0;
  // Shares the owner's health gauge (none stops sharing) and copies its defence and faction.
  virtual void ShareHealthOf(HitEntity* owner) = 0;
};

}  // namespace contracts
