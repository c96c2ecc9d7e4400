/*
 * Turns throttle and steering input into motor torque, brake torque and steering angle. Init
 * collects the wheels of the driven vehicle and takes over its model settings; from then on each
 * FixedUpdate reads the two axes and hands them to Drive, which gives the wheels equal motor and
 * brake torque. DeInit cuts the motor and forgets the wheels. The wheel lists hold handles, so a
 * wheel destroyed in between is skipped.
 */
#include "vehicles/car_controller.h"

#include <algorithm>

#include "contracts/controls.h"
#include "contracts/i_camera_manager.h"
#include "contracts/i_controls_panel_manager.h"
#include "engine/math/mathf.h"
#include "engine/serialization/type_registry.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_specific.h"

using engine::Vector3;

namespace Game::Vehicle {

void VehicleController::Bind() { engine::RegisterType<VehicleController>("Game.Vehicle.VehicleController"); }

void VehicleController::AnimateDriver(contracts::IDrivableVehicle* driven) {
  // The cast gives null for a vehicle of another class, and Animate receives that null.
  Animate(dynamic_cast<DrivableVehicle*>(driven));
}

void CarController::Bind() {
  engine::RegisterType<CarController>("Game.Vehicle.CarController")
      .Base<VehicleController>()
      .Field("EngineTorque", &CarController::EngineTorque)
      .Field("BrakeTorque", &CarController::BrakeTorque)
      .Field("SteerMaxAngle", &CarController::SteerMaxAngle)
      .Field("MaxSpeed", &CarController::MaxSpeed);
}

void CarController::Init(DrivableVehicle* driven) {
  VehicleController::Init(driven);
  // A controller can serve one vehicle after another, so the last one's wheels and input are
  // dropped even when driven is null.
  wheels.clear();
  steerWheels.clear();
  MotorInput = steerInput = 0;
  if (!driven) return;
  if (VehicleSpecific* specific = driven->VehicleSpecificPrefab.get()) {
    EngineTorque = static_cast<float>(specific->EngineTorque);
    BrakeTorque = specific->BrakeTorque;
    SteerMaxAngle = static_cast<float>(specific->SteerMaxAngle);
  }
  engine::Transform* t = driven->transform();
  for (engine::WheelCollider* w : driven->GetComponentsInChildren<engine::WheelCollider>(true)) {
    wheels.emplace_back(w);
    // The wheels ahead of the vehicle's centre steer.
    if (t->InverseTransformPoint(w->transform()->position()).z > 0) steerWheels.emplace_back(w);
    // Releases the brake torque that the vehicle's own StopVehicle left on its wheels.
    w->set_brakeTorque(0);
  }
  // The driving panel and the vehicle camera, when the scene has them.
  if (core::Seam<contracts::IControlsPanelManager>::connected()) Controls::SetControlsByVehicle(driven->GetVehicleType());
  if (auto* cm = core::Seam<contracts::ICameraManager>::Find()) {
    if (cm->GetCameraModeByType(Game::Character::Modes::Type::ThirdPersonVehicle)) {
      cm->SetCameraTarget(t);
      cm->SetMode(Game::Character::Modes::Type::ThirdPersonVehicle, true);
    }
  }
}

void CarController::DeInit() {
  for (auto& w : wheels)
    if (w) w->set_motorTorque(0);
  wheels.clear();
  steerWheels.clear();
  VehicleController::DeInit();
}

void CarController::StopVehicle(bool inMoment) {
  MotorInput = 0;
  for (auto& w : wheels) {
    if (!w) continue;
    w->set_motorTorque(0);
    w->set_brakeTorque(BrakeTorque);
  }
  // Without inMoment the car is left to slow down on its brakes.
  if (inMoment && vehicle) {
    if (engine::Rigidbody* rb = vehicle->MainRigidbody()) {
      rb->set_velocity(Vector3::zero());
      rb->set_angularVelocity(Vector3::zero());
    }
  }
}

void CarController::FixedUpdate() {
  if (!vehicle) return;
  Drive(Controls::GetAxis(ThrottleAxeName), Controls::GetAxis(SteerAxeName));
}

void CarController::Drive(float throttle, float steer) {
  DrivableVehicle* v = vehicle.get();
  if (!v) return;
  MotorInput = engine::Mathf::Clamp(throttle, -1.0f, 1.0f);
  steerInput = engine::Mathf::Clamp(steer, -1.0f, 1.0f);
  // Speed() is in km/h and the limits here are in m/s: 36 becomes 10.
  float forwardSpeed = v->Speed() / 3.6f;
  float motor = 0, brake = 0;
  if (MotorInput > 0) {
    // While the car rolls backwards faster than 1 m/s, throttle brakes it first. At MaxSpeed or
    // above, throttle gives neither motor nor brake torque.
    if (forwardSpeed < -ReverseSpeed) brake = BrakeTorque * MotorInput;
    else if (forwardSpeed < MaxSpeed) motor = EngineTorque * MotorInput;
  } else if (MotorInput == 0) {
    // Off the pedals the car rolls out, as an engine brakes.
    brake = BrakeTorque * IdleBrakeShare;
  } else if (MotorInput < 0) {
    // With the default settings, full reverse input at 10 m/s brakes with 3000; at 0.5 m/s it
    // drives backwards with half torque, -750, until the car reaches -9 m/s.
    if (forwardSpeed > ReverseSpeed) brake = BrakeTorque * -MotorInput;
    else if (forwardSpeed > -MaxSpeed * 0.3f) motor = EngineTorque * MotorInput * 0.5f;
  }
  // The motor torque is shared out, 1500 over four wheels giving 375 each, while the brake torque
  // below goes to each wheel in full.
  float perWheel = wheels.empty() ? 0 : motor / static_cast<float>(wheels.size());
  // A resting body sleeps; the wheels' torque alone does not wake it.
  if (motor != 0)
    if (engine::Rigidbody* rb = v->MainRigidbody()) rb->WakeUp();
  for (auto& w : wheels) {
    if (!w) continue;
    w->set_motorTorque(perWheel);
    w->set_brakeTorque(brake);
  }
  for (auto& w : steerWheels)
    if (w) w->set_steerAngle(steerInput * SteerMaxAngle);
}

}  // namespace Game::Vehicle
