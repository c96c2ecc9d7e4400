#pragma once
// The health part of a vehicle.
#include "character/hit_entity.h"

namespace Game::Vehicle {

class VehicleStatus : public HitEntity {
 public:
  engine::Handle<HitEntity> driver;

  // The one driving, or none.
  HitEntity* GetVehicleDriver() const { return driver.get(); }
};

}  // namespace Game::Vehicle
