/*
 * Gives a progress test its own temporary profile, a newly reset world and the installed game
 * modules, and takes the profile and world down afterwards. The helpers build components on new
 * objects, read stored values without going through a manager, and advance the world in fixed
 * steps.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "character/player_info_manager.h"
#include "combat/install.h"
#include "character/install.h"
#include "quests/install.h"
#include "services/install.h"
#include "ui/install.h"
#include "core/profile/base_profile.h"
#include "engine/base/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/test_profile.h"

// A fresh world and a fresh preference store in a temporary user folder; the log's warnings and
// errors are collected.
class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::OpenTestProfile("progress_test");
    engine::World::Reset();
    character::Install();
    combat::Install();
    quests::Install();
    ui::Install();
    services::Install();
    engine::Log::SetConsoleOutput(false);
    handler_ = engine::Log::MessageReceived().Add(
        [this](const std::string& text, const engine::LogStack&, engine::LogLevel level) {
          (level == engine::LogLevel::Info ? infos_ : errors_).push_back(text);
        });
  }
  void TearDown() override {
    // The handler captures this, so it has to be removed before the fixture is destroyed.
    engine::Log::MessageReceived().Remove(handler_);
    engine::World::Reset();
    test_support::CloseTestProfile(dir_);
    engine::Log::SetConsoleOutput(true);
  }
  template <typename T>
  static T* Make(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
  }
  static PlayerInfoManager* Info() { return Make<PlayerInfoManager>("PlayerInfoManager"); }
  // Reads the profile rather than the manager's memory. The unlikely fallback tells a missing key
  // from a stored 0.
  static int Stored(PlayerInfoType t, int fallback = -12345) {
    std::string key = PlayerInfoManager::KeyOf(t);
    if (!BaseProfile::HasKey(key)) return fallback;
    return BaseProfile::GetValue<int32_t>(key);
  }
  // One step is 0.02 s, so 50 steps make a second.
  static void Steps(int n) { engine::World::Current().Run(n, 0.02f); }

  std::filesystem::path dir_;
  std::vector<std::string> errors_, infos_;

 private:
  engine::Log::Handler handler_;
};
