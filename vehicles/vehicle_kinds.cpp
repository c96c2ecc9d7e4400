/*
 * Registers the vehicle kinds on top of DrivableVehicle and holds the behaviour of the wheel
 * follower. The follower finds its collider and notes the radius in Awake, then copies the
 * collider's pose to the model in LateUpdate.
 */
#include "contracts/i_water_sensor.h"
#include "engine/serialization/type_registry.h"
#include "vehicles/drivable_aircraft.h"
#include "vehicles/drivable_bike.h"
#include "vehicles/drivable_helicopter.h"
#include "vehicles/drivable_motorcycle.h"
#include "vehicles/drivable_tank.h"
#include "vehicles/simple_wheel_controller.h"

namespace Game::Vehicle {

void DrivableMotorcycle::Bind() {
  engine::RegisterType<DrivableMotorcycle>("Game.Vehicle.DrivableMotorcycle").Base<DrivableVehicle>();
}

// Entry is refused when all three hold: DeepInWater is set, a sensor exists and it reports water.
// Without a sensor the motorcycle can be entered, whatever DeepInWater says.
bool DrivableMotorcycle::IsAbleToEnter() {
  return !(DeepInWater && WaterSensor && WaterSensor->InWater());
}

void DrivableBike::Bind() {
  engine::RegisterType<DrivableBike>("Game.Vehicle.DrivableBike")
      .Base<DrivableVehicle>()
      .Field("animator", &DrivableBike::animator)
      .Field("Rig", &DrivableBike::Rig);
}

void DrivableTank::Bind() { engine::RegisterType<DrivableTank>("Game.Vehicle.DrivableTank").Base<DrivableVehicle>(); }

void DrivableHelicopter::Bind() {
  engine::RegisterType<DrivableHelicopter>("Game.Vehicle.DrivableHelicopter")
      .Base<DrivableVehicle>()
      .Field("IsGrounded", &DrivableHelicopter::IsGrounded);
}

void DrivableAircraft::Bind() {
  engine::RegisterType<DrivableAircraft>("Game.Vehicle.DrivableAircraft")
      .Base<DrivableVehicle>()
      .Field("referenceWheel", &DrivableAircraft::referenceWheel);
}

// The starting radius is not registered, as Awake reads it from the collider.
void SimpleWheelController::Bind() {
  engine::RegisterType<SimpleWheelController>("Game.Vehicle.SimpleWheelController")
      .Field("Wheel", &SimpleWheelController::Wheel)
      .Field("WheelModel", &SimpleWheelController::WheelModel);
}

void SimpleWheelController::Awake() {
  // A wheel that is already set is kept; the search on this object is the fallback.
  if (!Wheel) Wheel = GetComponent<engine::WheelCollider>();
  if (Wheel) startWheelRadius = Wheel->radius();
}

void SimpleWheelController::LateUpdate() {
  engine::WheelCollider* w = Wheel.get();
  engine::Transform* model = WheelModel.get();
  if (!w || !model) return;
  engine::Vector3 pos;
  engine::Quaternion rot;
  w->GetWorldPose(pos, rot);
  model->SetPositionAndRotation(pos, rot);
}

void SimpleWheelController::ResetWheelCollider() {
  // Needs Awake to have run: until then startWheelRadius is 0, and that is what the collider would
  // get.
  if (Wheel) Wheel->set_radius(startWheelRadius);
}

}  // namespace Game::Vehicle
