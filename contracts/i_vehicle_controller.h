#pragma once
// The driving controller of a driven vehicle (Game::Vehicle::VehicleController), as other
// subsystems see it: given by the drivable vehicle.
namespace contracts {

class IDrivableVehicle;

class IVehicleController {
 public:
  virtual ~IVehicleController() = default;
  // False makes getting out of a car count as a crash.
  virtual bool EnabledToExit() = 0;
  virtual void StopVehicle(bool inMoment) = 0;
  // Plays the driver's seated animation.
  virtual void AnimateDriver(IDrivableVehicle* driven) = 0;
};

}  // namespace contracts
