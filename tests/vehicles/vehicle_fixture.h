#pragma once
// A fresh physics world with a hand-built car: a 1200 kg box body, four wheel colliders, two doors
// (enter point 0 on the left at x = -1.5, 1 on the right at x = 1.5), a forced-entry seat and a
// health part.
#include <string>

#include "core/pool_manager.h"
#include "engine/physics/physics.h"
#include "engine/physics/wheel_collider.h"
#include "tests/character/character_fixture.h"
#include "vehicles/car_controller.h"
#include "vehicles/drivable_motorcycle.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_specific.h"
#include "vehicles/vehicle_status.h"

class VehicleTest : public CharacterTest {
 protected:
  using DrivableVehicle = Game::Vehicle::DrivableVehicle;
  using Vector3 = engine::Vector3;

  static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }

  static engine::GameObject* Wall(const std::string& name, Vector3 centre, Vector3 size) {
    auto* go = engine::GameObject::Create(name);
    go->set_layer(Layer("ComplexStaticObject"));
    go->transform()->set_position(centre);
    go->AddComponent<engine::BoxCollider>()->set_size(size);
    return go;
  }
  static engine::GameObject* Ground() {
    auto* go = Wall("Ground", {0, -0.5f, 0}, {400, 1, 400});
    go->set_layer(Layer("Terrain"));
    return go;
  }
  static engine::Transform* Point(engine::Transform* parent, const char* name, Vector3 local) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->set_localPosition(local);
    return go->transform();
  }

  template <typename T = DrivableVehicle>
  T* MakeCar(Vector3 pos, float yaw = 0, bool withController = true) {
    auto* go = engine::GameObject::Create("Car");
    go->set_layer(Layer("BigDynamic"));
    go->transform()->SetPositionAndRotation(pos, engine::Quaternion::Euler(0, yaw, 0));
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->set_mass(1200);
    body->set_centerOfMass({0, 0.1f, 0});
    auto* shell = go->AddComponent<engine::BoxCollider>();
    shell->set_size({1.8f, 1.0f, 4.0f});
    shell->set_center({0, 0.8f, 0});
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
    v->VehiclePoints.EnterFromPositions = {Point(go->transform(), "LeftDoor", {-1.5f, 0, 0.3f}),
                                           Point(go->transform(), "RightDoor", {1.5f, 0, 0.3f}),
                                           Point(go->transform(), "Unused", {0, 0, 0}),
                                           Point(go->transform(), "ForcedSeat", {-0.4f, 0.5f, 0.3f})};
    v->VehiclePoints.JumpOutPosition = Point(go->transform(), "JumpOut", {-2.5f, 0, 0});
    v->ExitLeftMinDistance = 2;
    v->ExitRightMinDistance = 2;
    v->ExitUpMinDistance = 3;
    auto* spec = engine::GameObject::Create("Specific")->AddComponent<Game::Vehicle::VehicleSpecific>();
    spec->transform()->SetParent(go->transform(), false);
    spec->MaxHeight = 2;
    spec->EngineTorque = 3000;
    spec->BrakeTorque = 3000;
    spec->SteerMaxAngle = 30;
    v->VehicleSpecificPrefab = spec;
    if (withController) {
      if (!controllerTemplate_) {
        auto* c = engine::GameObject::Create("CarController");
        c->AddComponent<Game::Vehicle::CarController>();
        c->SetActive(false);
        controllerTemplate_ = c;
      }
      v->VehicleControllerPrefab = controllerTemplate_.get();
    }
    return v;
  }

  PoolManager* Pool() {
    if (!PoolManager::instance()) Make<PoolManager>("PoolManager");
    return PoolManager::instance();
  }

  engine::Handle<engine::GameObject> controllerTemplate_;
};
