/*
 * SetUp and TearDown both reset the shared current world, so objects made in one test cannot reach
 * the next; Frames advances that world by n steps, 20 ms each by default.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/input/virtual_input.h"
#include "engine/scene/world.h"
#include "tests/support/log_capture.h"

// A fresh world per test, console logging off.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Reset();
    engine::Log::SetConsoleOutput(false);
  }
  void TearDown() override {
    engine::World::Reset();
    engine::Log::SetConsoleOutput(true);
  }
  engine::World& world() { return engine::World::Current(); }
  void Frames(int n, float dt = 0.02f) { world().Run(n, dt); }
  test_support::LogCapture log;
};
