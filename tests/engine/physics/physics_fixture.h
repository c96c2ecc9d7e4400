/*
 * Shared base for the physics tests: it resets the world and settings around each test, builds
 * simple bodies and advances time in fixed steps. Tests create objects through the static helpers,
 * call Steps, then read transforms or run queries. A ContactLog added to an object records its
 * callbacks in a vector that the test owns, so order and count can be compared as plain strings.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

// A fresh world and default physics settings per test; steps are 0.02 s.
class PhysicsTest : public ::testing::Test {
 protected:
  // A derived fixture with its own SetUp must call this first, or its objects would be wiped by
  // the reset.
  void SetUp() override {
    engine::World::Reset();
    engine::Physics::ResetSettings();
    engine::Time::set_fixedDeltaTime(0.02f);
  }
  // Resets again so that settings changed by a test do not reach the next one.
  void TearDown() override {
    engine::World::Reset();
    engine::Physics::ResetSettings();
  }
  // The frame time equals the fixed step set in SetUp; keep the two equal. Steps(50) is one
  // second.
  static void Steps(int n) { engine::World::Current().Run(n, 0.02f); }

  // pos is the centre and size the full edge lengths. With mass 0 no Rigidbody is added, so the
  // box is static and GetComponent<Rigidbody> finds none.
  static engine::GameObject* Box(const std::string& name, engine::Vector3 pos, engine::Vector3 size,
                                 float mass = 0, int layer = 0) {
    auto* go = engine::GameObject::Create(name);
    go->set_layer(layer);
    go->transform()->set_position(pos);
    go->AddComponent<engine::BoxCollider>()->set_size(size);
    if (mass > 0) go->AddComponent<engine::Rigidbody>()->set_mass(mass);
    return go;
  }
  static engine::GameObject* Sphere(const std::string& name, engine::Vector3 pos, float radius, float mass = 0,
                                    int layer = 0) {
    auto* go = engine::GameObject::Create(name);
    go->set_layer(layer);
    go->transform()->set_position(pos);
    go->AddComponent<engine::SphereCollider>()->set_radius(radius);
    if (mass > 0) go->AddComponent<engine::Rigidbody>()->set_mass(mass);
    return go;
  }
  // Centre at -0.5 and height 1 put the top surface at y = 0.
  static engine::GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {200, 1, 200}); }
};

// Writes every contact and trigger callback as "<object>.<hook>:<other object>".
class ContactLog : public engine::Behaviour {
 public:
  // Not owned; it must outlive the callbacks. While null, no text is written, but collisions and
  // breakForce are still recorded.
  std::vector<std::string>* out = nullptr;
  // Enter and stay events in order of arrival; exits are not added.
  std::vector<engine::Collision> collisions;
  void OnCollisionEnter(const engine::Collision& c) override { Note("CollisionEnter", c.gameObject), collisions.push_back(c); }
  void OnCollisionStay(const engine::Collision& c) override { Note("CollisionStay", c.gameObject), collisions.push_back(c); }
  void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", c.gameObject); }
  void OnTriggerEnter(engine::Collider& o) override { Note("TriggerEnter", o.gameObject()); }
  void OnTriggerStay(engine::Collider& o) override { Note("TriggerStay", o.gameObject()); }
  void OnTriggerExit(engine::Collider& o) override { Note("TriggerExit", o.gameObject()); }
  // Has no other object, so the entry is just "W.JointBreak" for an object named W.
  void OnJointBreak(float force) override {
    if (out) out->push_back(name() + ".JointBreak");
    breakForce = force;
  }
  float breakForce = 0;

 private:
  void Note(const char* what, engine::GameObject* other) {
    if (out) out->push_back(name() + "." + what + ":" + (other ? other->name() : "?"));
  }
};
