#pragma once
// Drives a wheeled vehicle from the virtual axes: "Vertical" is throttle forward and brake (reverse
// once nearly stopped), "Horizontal" steers the front wheels.
#include <vector>

#include "engine/physics/wheel_collider.h"
#include "vehicles/vehicle_controller.h"

namespace Game::Vehicle {

class CarController : public VehicleController {
 public:
  static void Bind();
  static constexpr const char* SteerAxeName = "Horizontal";
  static constexpr const char* ThrottleAxeName = "Vertical";
  // Below this forward speed (m/s) braking turns into reversing.
  static constexpr float ReverseSpeed = 1;
  // The share of the brake torque that holds the car with neither throttle nor brake.
  static constexpr float IdleBrakeShare = 0.2f;

  // Used when the vehicle has no model settings.
  float EngineTorque = 1500;
  float BrakeTorque = 3000;
  float SteerMaxAngle = 30;
  float MaxSpeed = 30;  // m/s

  float MotorInput = 0;
  float steerInput = 0;
  std::vector<engine::Handle<engine::WheelCollider>> steerWheels;
  std::vector<engine::Handle<engine::WheelCollider>> wheels;

  void Init(DrivableVehicle* driven) override;
  void DeInit() override;
  void StopVehicle(bool inMoment) override;
  void FixedUpdate() override;
  // One step of driving with the given inputs (each -1..1).
  void Drive(float throttle, float steer);
};

}  // namespace Game::Vehicle
