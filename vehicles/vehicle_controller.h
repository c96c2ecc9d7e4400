#pragma once
// The driving controller of a driven vehicle, taken from the pool while the player drives.
#include "engine/scene/component.h"

namespace Game::Vehicle {

class DrivableVehicle;

class VehicleController : public engine::Behaviour {
 public:
  static void Bind();
  engine::Handle<DrivableVehicle> vehicle;

  virtual void Init(DrivableVehicle* driven) { vehicle = driven; }
  virtual void DeInit() { vehicle = nullptr; }
  bool IsInitialized() const { return vehicle.get() != nullptr; }
  // False makes getting out of a car count as a crash.
  virtual bool EnabledToExit() { return true; }
  virtual void StopVehicle(bool inMoment) {}
  // Plays the driver's seated animation.
  virtual void Animate(DrivableVehicle* driven) {}
};

}  // namespace Game::Vehicle
