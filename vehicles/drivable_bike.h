#pragma once
// A bicycle: it animates its rider itself, on its own rig.
#include "vehicles/drivable_vehicle.h"
#include "engine/animation/animator.h"
namespace Game::Vehicle {

class DrivableBike : public DrivableVehicle {
 public:
  static void Bind();
  VehicleType GetVehicleType() const override { return VehicleType::Bicycle; }
  bool HasExitAnimation() const override { return false; }
  bool HasEnterAnimation() const override { return false; }
  bool IsControlsPlayerAnimations() const override { return true; }
  engine::Handle<engine::Animator> animator;
  // The bike's own rig, the seat rig of its rider.
  engine::Handle<engine::Transform> Rig;
};

}  // namespace Game::Vehicle
