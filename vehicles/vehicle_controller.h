#pragma once
// The driving controller of a driven vehicle, taken from the pool while the player drives.
#include "contracts/i_vehicle_controller.h"
#include "engine/scene/component.h"

namespace Game::Vehicle {

class DrivableVehicle;

class VehicleController : public engine::Behaviour, public contracts::IVehicleController {
 public:
  static void Bind();
  engine::Handle<DrivableVehicle> vehicle;

  virtual void Init(DrivableVehicle* driven) { vehicle = driven; }
  virtual void DeInit() { vehicle = nullptr; }
  bool IsInitialized() const { return vehicle.get() != nullptr; }
  // False makes getting out of a car count as a crash.
  bool EnabledToExit() override { return true; }
  void StopVehicle(bool inMoment) override {}
  // Plays the driver's seated animation.
  virtual void Animate(DrivableVehicle* driven) {}
  void AnimateDriver(contracts::IDrivableVehicle* driven) override;
};

}  // namespace Game::Vehicle
