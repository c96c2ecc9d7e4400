/*
 * Assembles a working vehicle in code, so tests need no saved model. Build makes the root with its
 * body, shell, wheels and health part, adds the vehicle component, and then fills in its points,
 * exit distances and model settings. Child points come from one helper, and the driving controller
 * from a template shared by the vehicles of a world. The hand-computed cases rest on the sizes and
 * distances set here, so changing one means working out those results again.
 */
#pragma once
// A hand-built vehicle of any kind for tests: a box body, four wheel colliders (two for a
// motorbike), two doors (enter point 0 on the left at x = -1.5, 1 on the right at x = 1.5), a
// forced-entry seat (point 3), a jump-out point and a health part.
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/game_object.h"
#include "vehicles/car_controller.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_specific.h"
#include "vehicles/vehicle_status.h"

namespace test_car {

// The position is in the parent's space, so a point turns with its vehicle. With the car at (10,
// 0, 20) and yaw 90, the left door's (-1.5, 0, 0.3) lands at (10.3, 0, 21.5).
inline engine::Transform* Point(engine::Transform* parent, const char* name, engine::Vector3 local) {
  auto* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent, false);
  go->transform()->set_localPosition(local);
  return go->transform();
}

// The controller template the vehicles take from the pool; one per world.
inline engine::GameObject* ControllerTemplate() {
  // A handle, not a plain pointer: it turns empty when the object is destroyed with its world, and
  // the next call then makes a new template instead of returning a dead one.
  static engine::Handle<engine::GameObject> templ;
  if (!templ) {
    auto* c = engine::GameObject::Create("CarControllerTemplate");
    c->AddComponent<Game::Vehicle::CarController>();
    c->SetActive(false);
    templ = c;
  }
  return templ.get();
}

// Passing false for withController leaves VehicleControllerPrefab unset, which is how a test
// reaches the error for a missing template.
template <typename T = Game::Vehicle::DrivableVehicle>
T* Build(engine::Vector3 pos, float yaw = 0, bool withController = true) {
  using engine::Vector3;
  auto* go = engine::GameObject::Create("Car");
  go->set_layer(engine::LayerMask::NameToLayer("BigDynamic"));
  go->transform()->SetPositionAndRotation(pos, engine::Quaternion::Euler(0, yaw, 0));
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->set_mass(1200);
  // Well below the shell's centre at 0.8, which helps the car stay upright when it turns under
  // power.
  body->set_centerOfMass({0, 0.1f, 0});
  auto* shell = go->AddComponent<engine::BoxCollider>();
  shell->set_size({1.8f, 1.0f, 4.0f});
  shell->set_center({0, 0.8f, 0});
  // Front pair first, then the rear. A fully extended wheel reaches 0.3 - 0.3 - 0.4 = -0.4 from
  // the root, so a car placed at y = 0.4 starts with its wheels just touching ground at 0.
  const Vector3 places[4] = {{-0.85f, 0.3f, 1.4f}, {0.85f, 0.3f, 1.4f}, {-0.85f, 0.3f, -1.4f}, {0.85f, 0.3f, -1.4f}};
  for (const Vector3& p : places) {
    auto* w = Point(go->transform(), "Wheel", p)->gameObject()->AddComponent<engine::WheelCollider>();
    w->set_radius(0.4f);
    w->set_suspensionDistance(0.3f);
  }
  auto* status = engine::GameObject::Create("Status");
  status->transform()->SetParent(go->transform(), false);
  status->AddComponent<Game::Vehicle::VehicleStatus>();
  T* v = go->AddComponent<T>();
  // The order is part of the contract, since the vehicle picks its points by index: exits use 0
  // and 1.
  v->VehiclePoints.EnterFromPositions = {Point(go->transform(), "LeftDoor", {-1.5f, 0, 0.3f}),
                                         Point(go->transform(), "RightDoor", {1.5f, 0, 0.3f}),
                                         Point(go->transform(), "Passenger", {0.4f, 0.5f, 0.3f}),
                                         Point(go->transform(), "ForcedSeat", {-0.4f, 0.5f, 0.3f})};
  v->VehiclePoints.JumpOutPosition = Point(go->transform(), "JumpOut", {-2.5f, 0, 0});
  v->ExitLeftMinDistance = 2;
  v->ExitRightMinDistance = 2;
  // Differs from the side distances, so an offset of 3 can only have come from the upward exit.
  v->ExitUpMinDistance = 3;
  auto* specific = engine::GameObject::Create("Specific")->AddComponent<Game::Vehicle::VehicleSpecific>();
  specific->transform()->SetParent(go->transform(), false);
  specific->MaxHeight = 2;
  specific->EngineTorque = 3000;
  specific->BrakeTorque = 3000;
  specific->SteerMaxAngle = 30;
  v->VehicleSpecificPrefab = specific;
  if (withController) v->VehicleControllerPrefab = ControllerTemplate();
  return v;
}

}  // namespace test_car
