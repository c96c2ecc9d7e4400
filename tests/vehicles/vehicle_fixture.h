/*
 * Adds to the character fixture short ways to place obstacles, ground, vehicles and a pool in the
 * current world. A test that restarts its world has to place them again.
 */
#pragma once
// A fresh physics world for hand-built vehicles (tests/vehicles/test_car.h).
#include <string>

#include "core/pool_manager.h"
#include "engine/physics/physics.h"
#include "engine/physics/wheel_collider.h"
#include "tests/character/character_fixture.h"
#include "tests/vehicles/test_car.h"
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

  // The size goes to the collider and the object's scale is left alone, so the numbers are metres
  // in world space. The layer is the one the door tests put in their mask.
  static engine::GameObject* Wall(const std::string& name, Vector3 centre, Vector3 size) {
    auto* go = engine::GameObject::Create(name);
    go->set_layer(Layer("ComplexStaticObject"));
    go->transform()->set_position(centre);
    go->AddComponent<engine::BoxCollider>()->set_size(size);
    return go;
  }
  static engine::GameObject* Ground() {
    // The slab is 1 thick and centred at -0.5, which puts its top at y = 0. It then moves to the
    // Terrain layer, so a mask for walls does not hit it.
    auto* go = Wall("Ground", {0, -0.5f, 0}, {400, 1, 400});
    go->set_layer(Layer("Terrain"));
    return go;
  }
  template <typename T = DrivableVehicle>
  T* MakeCar(Vector3 pos, float yaw = 0, bool withController = true) {
    return test_car::Build<T>(pos, yaw, withController);
  }

  PoolManager* Pool() {
    // Repeated calls in one world share a pool; a second is not made while one is registered.
    if (!PoolManager::instance()) Make<PoolManager>("PoolManager");
    return PoolManager::instance();
  }

};
