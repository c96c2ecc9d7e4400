#pragma once
// A bicycle: it animates its rider itself, on its own rig.
#include "contracts/i_drivable_bike.h"
#include "vehicles/drivable_vehicle.h"
#include "engine/animation/animator.h"
namespace Game::Vehicle {

class DrivableBike : public DrivableVehicle, public contracts::IDrivableBike {
 public:
  static void Bind();
  VehicleType GetVehicleType() const override { return VehicleType::Bicycle; }
  bool HasExitAnimation() const override { return false; }
  bool HasEnterAnimation() const override { return false; }
  bool IsControlsPlayerAnimations() const override { return true; }
  engine::Handle<engine::Animator> animator;
  // The bike's own rig, the seat rig of its rider.
  engine::Handle<engine::Transform> Rig;
  engine::Transform* GetRig() const override { return Rig.get(); }
  engine::Animator* GetAnimator() const override { return animator.get(); }
};

}  // namespace Game::Vehicle
