#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contracts/character_stat_display.h"
#include "core/physics_settings.h"
#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

// A fresh world with the project's physics settings, 0.02 s steps and the log lines written.
class CharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Reset();
    engine::Physics::ResetSettings();
    engine::Time::set_fixedDeltaTime(0.02f);
    engine::Log::SetConsoleOutput(false);
    handler_ = engine::Log::MessageReceived().Add(
        [this](const std::string& text, const engine::LogStack&, engine::LogLevel level) {
          if (level != engine::LogLevel::Info) errors_.push_back(text);
        });
    ASSERT_TRUE(PhysicsSettings::Load());
    BuildScene();
  }
  // The scene a test starts from; Restart builds it again in a fresh world.
  virtual void BuildScene() {}
  void Restart() {
    engine::World::Reset();
    engine::Physics::ResetSettings();
    ASSERT_TRUE(PhysicsSettings::Load());
    BuildScene();
  }
  void TearDown() override {
    engine::Log::MessageReceived().Remove(handler_);
    engine::World::Reset();
    engine::Physics::ResetSettings();
    engine::Log::SetConsoleOutput(true);
  }
  static void Steps(int n) { engine::World::Current().Run(n, 0.02f); }

  template <typename T>
  static T* Make(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
  }

  std::vector<std::string> errors_;

 private:
  engine::Log::Handler handler_;
};

// A gauge view that writes what it is told.
class RecordingDisplay : public CharacterStatDisplay {
 public:
  std::vector<std::string>* out = nullptr;
  std::string label;
  int updates = 0;
  void UpdateDisplayValue() override { ++updates; }
  void OnChanged(float amount) override {
    if (out) out->push_back(label + ":" + std::to_string(static_cast<int>(amount)));
  }
};
