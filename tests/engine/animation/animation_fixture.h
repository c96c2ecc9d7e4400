/*
 * Gives the animation tests a common world, clock and event recorder. The fixture resets the
 * current world on both sides of a test, steps it in equal frames, and turns controller text or
 * the example document into animated objects. Clip events reach the probe by method name through
 * the type registry, so its methods must be registered before a clip plays them. Tests then
 * compare the probe's list of calls and the captured log with what they expect.
 */
#pragma once
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/log_capture.h"
#include "game_paths.h"
#include "engine/serialization/type_registry.h"

namespace anim_test {

using test_support::LogCapture;

// A fresh world per test; frames of 1/8 s so that times add up exactly.
class AnimationTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.125f;
  void SetUp() override { engine::World::Reset(); }
  void TearDown() override { engine::World::Reset(); }
  void Frame(float dt = kDt) { engine::World::Current().Step(dt); }
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  static std::shared_ptr<engine::RuntimeAnimatorController> Controller(const std::string& text) {
    auto c = engine::RuntimeAnimatorController::LoadFromText(text, "test");
    // A failed load is reported without stopping the test, and the null pointer still goes back to
    // the caller.
    EXPECT_TRUE(c) << "controller text did not load";
    return c;
  }
  static std::shared_ptr<engine::RuntimeAnimatorController> Example() {
    auto c = engine::RuntimeAnimatorController::Load(std::string(GAME_DATA_DIR) + "/animation/locomotion_example.json");
    EXPECT_TRUE(c) << "example controller did not load";
    return c;
  }
  // An object with an animator playing c.
  static engine::Animator* Animated(std::shared_ptr<engine::RuntimeAnimatorController> c, const std::string& name = "Hero") {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* a = go->AddComponent<engine::Animator>();
    a->set_runtimeAnimatorController(std::move(c));
    return a;
  }
  // As a member it is built before SetUp and destroyed after TearDown, so its counts cover the
  // whole test, not just the latest step.
  LogCapture log;
};

// Records every call of the example clips' event methods with the base layer's state and time.
class EventProbe : public engine::Behaviour {
 public:
  static void RegisterMethods() {
    // Several tests call this in one process; the flag keeps the type from being registered twice.
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterType<EventProbe>("Test.EventProbe")
        .Method("FootDown", &EventProbe::FootDown)
        .Method("JumpStart", &EventProbe::JumpStart)
        .Method("JumpApex", &EventProbe::JumpApex)
        .Method("Landed", &EventProbe::Landed)
        .Method("Smash", &EventProbe::Smash);
  }
  // The event's argument becomes part of the text: an event with argument 1 is kept as
  // "FootDown1".
  void FootDown(int foot) { Note("FootDown" + std::to_string(foot)); }
  void JumpStart() { Note("JumpStart"); }
  void JumpApex() { Note("JumpApex"); }
  void Landed(std::string how) { Note("Landed:" + how); }
  void Smash() { Note("Smash"); }
  void Note(const std::string& what) { calls.push_back(what); }
  std::vector<std::string> calls;
};

}  // namespace anim_test
