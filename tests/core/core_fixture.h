#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/seams.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "tests/support/log_capture.h"

// A fresh world per test and the log lines written during it.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Reset();
    engine::Log::SetConsoleOutput(false);
    log_.emplace();
  }
  void TearDown() override {
    log_.reset();
    engine::World::Reset();
    core::Seam<core::IAdsHub>::Connect(nullptr);
    core::Seam<core::IBannerAds>::Connect(nullptr);
    core::Seam<core::IGameSound>::Connect(nullptr);
    engine::Log::SetConsoleOutput(true);
  }
  engine::World& world() { return engine::World::Current(); }
  // n frames of dt; with the default dt each frame runs exactly one fixed step.
  void Frames(int n, float dt = 0.02f) { world().Run(n, dt); }

  int LogCount(engine::LogLevel level, const std::string& part) const { return log_->Count(level, part); }
  void ClearLog() { log_->Clear(); }

 private:
  std::optional<test_support::LogCapture> log_;
};
