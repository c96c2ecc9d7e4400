#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/services_seam.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

// A fresh world per test and the log lines written during it.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Reset();
    engine::Log::SetConsoleOutput(false);
    handler_ = engine::Log::MessageReceived().Add(
        [this](const std::string& text, const std::string&, engine::LogLevel level) { logs_.push_back({text, level}); });
  }
  void TearDown() override {
    engine::Log::MessageReceived().Remove(handler_);
    engine::World::Reset();
    CoreServices::RegisterAdsHub(nullptr);
    CoreServices::RegisterBannerAds(nullptr);
    CoreServices::RegisterGameSound(nullptr);
    engine::Log::SetConsoleOutput(true);
  }
  engine::World& world() { return engine::World::Current(); }
  // n frames of dt; with the default dt each frame runs exactly one fixed step.
  void Frames(int n, float dt = 0.02f) { world().Run(n, dt); }

  struct Line {
    std::string text;
    engine::LogLevel level;
  };
  int LogCount(engine::LogLevel level, const std::string& part) const {
    int n = 0;
    for (const auto& l : logs_)
      if (l.level == level && l.text.find(part) != std::string::npos) ++n;
    return n;
  }
  std::vector<Line> logs_;

 private:
  engine::Event<const std::string&, const std::string&, engine::LogLevel>::Handler handler_;
};
