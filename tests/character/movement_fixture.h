#pragma once
// The hero's template on real physics and the real animator: a fresh world with the project's
// physics settings, a flat ground, and a driver that hands the controller one input per step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "character/animation_controller.h"
#include "contracts/attack_state.h"
#include "character/player.h"
#include "character/surface_sensor.h"
#include "character/tweener.h"
#include "core/physics_settings.h"
#include "character/install.h"
#include "engine/animation/animator.h"
#include "engine/content/engine_types.h"
#include "engine/content/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game_paths.h"
#include "tests/support/log_capture.h"

namespace movement_test {

using engine::Vector3;

// Hands the same input to the controller every physics step; a jump press lasts one step.
class Driver : public engine::Behaviour {
 public:
  AnimationController* controller = nullptr;
  AnimationController::Input input;
  bool jumpOnce = false;
  std::vector<Vector3> receivedVelocities;  // the body's local velocity before each Move
  std::vector<Vector3> sentVelocities;      // and after it
  void FixedUpdate() override {
    if (!controller) return;
    receivedVelocities.push_back(transform()->InverseTransformDirection(controller->rbody->velocity()));
    AnimationController::Input in = input;
    if (jumpOnce) in.jump = true, jumpOnce = false;
    controller->Move(in);
    sentVelocities.push_back(transform()->InverseTransformDirection(controller->rbody->velocity()));
  }
};


class MovementTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  void SetUp() override {
    engine::World::Reset();
    engine::Physics::ResetSettings();
    engine::LayerMask::ResetLayerNames();
    engine::Time::set_fixedDeltaTime(kStep);
    engine::RegisterEngineTypes();
    character::Install();
    ASSERT_TRUE(PhysicsSettings::Load());
    // The scene's tweener (the game scene has it on the camera root).
    engine::GameObject::Create("Tweener")->AddComponent<Tweener>();
  }
  void TearDown() override {
    engine::World::Reset();
    engine::Physics::ResetSettings();
    engine::LayerMask::ResetLayerNames();
  }

  static void Steps(int n) { engine::World::Current().Run(n, kStep); }
  static float Seconds(int steps) { return steps * kStep; }

  static engine::GameObject* Block(const std::string& name, Vector3 centre, Vector3 size,
                                   engine::Quaternion rotation = engine::Quaternion::identity()) {
    auto* go = engine::GameObject::Create(name);
    go->set_layer(engine::LayerMask::NameToLayer("Terrain"));
    go->transform()->SetPositionAndRotation(centre, rotation);
    go->AddComponent<engine::BoxCollider>()->set_size(size);
    return go;
  }
  static engine::GameObject* Ground() { return Block("Ground", {0, -0.5f, 0}, {400, 1, 400}); }

  struct Hero {
    engine::GameObject* go = nullptr;
    AnimationController* controller = nullptr;
    Driver* driver = nullptr;
    engine::Animator* animator() const { return controller->MainAnimator.get(); }
    engine::Rigidbody* body() const { return controller->rbody.get(); }
    engine::CapsuleCollider* capsule() const { return controller->capsule.get(); }
    Vector3 position() const { return go->transform()->position(); }
    float yaw() const { return go->transform()->eulerAngles().y; }
  };

  // A copy of the hero's template standing at pos, set up as the initializer does.
  static Hero Spawn(Vector3 pos = Vector3::zero(), bool asPlayer = false, float yaw = 0) {
    auto* templ = engine::Resources::Load<engine::GameObject>("Prefabs/Hero");
    EXPECT_NE(templ, nullptr) << "the hero template did not load";
    Hero h;
    if (!templ) return h;
    h.go = engine::Instantiate(templ, pos, engine::Quaternion::Euler(0, yaw, 0));
    if (asPlayer) h.go->AddComponent<Player>();
    h.controller = h.go->GetComponent<AnimationController>();
    h.controller->Initialization();
    h.driver = h.go->AddComponent<Driver>();
    h.driver->controller = h.controller;
    h.driver->input.lookPos = pos + Vector3(0, 1.5f, 10);
    return h;
  }

  test_support::LogCapture log;
};

}  // namespace movement_test
