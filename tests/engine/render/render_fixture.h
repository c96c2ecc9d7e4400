/*
 * Provides the shared base for rendering tests: a fixture that resets the global world and screen
 * around each test, a camera factory, an error log check and a vector comparison.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace render_test {

using engine::Vector3;

// A fresh world and a 1920 x 1080 screen per test.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Reset();
    engine::Screen::SetResolution(1920, 1080, true);
  }
  // Repeats the reset because tests change the resolution and the world, which are global and
  // would reach tests that use another fixture.
  void TearDown() override {
    engine::World::Reset();
    engine::Screen::SetResolution(1920, 1080, true);
  }
  engine::World& world() { return engine::World::Current(); }

  // Angles are in degrees. The default tag is what lets Camera::main() find the camera, so pass
  // another one for a secondary camera.
  engine::Camera* MakeCamera(Vector3 at = {}, Vector3 euler = {}, const char* tag = "MainCamera") {
    auto* go = engine::GameObject::Create("Camera");
    go->set_tag(tag);
    go->transform()->set_position(at);
    go->transform()->set_eulerAngles(euler);
    return go->AddComponent<engine::Camera>();
  }
};

// Collects the error lines logged while it lives.
class Errors {
 public:
  bool Has(const std::string& part) const { return log_.Count(engine::LogLevel::Error, part) > 0; }
  size_t count() const { return static_cast<size_t>(log_.Count(engine::LogLevel::Error, "")); }

 private:
  // Capturing begins when this member is constructed, so create the object before running the code
  // whose errors matter.
  test_support::LogCapture log_;
};

// Compares each component separately, evaluating both arguments once. Braced lists must sit inside
// parentheses, since the preprocessor splits arguments at their commas.
#define EXPECT_VEC3_NEAR(a, b, tol)       \
  do {                                    \
    Vector3 a_ = (a), b_ = (b);           \
    EXPECT_NEAR(a_.x, b_.x, tol) << #a;   \
    EXPECT_NEAR(a_.y, b_.y, tol) << #a;   \
    EXPECT_NEAR(a_.z, b_.z, tol) << #a;   \
  } while (0)

}  // namespace render_test
