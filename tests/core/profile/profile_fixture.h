#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/profile/base_profile.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/scene/world.h"

// A fresh preference store in a temporary user folder per test.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("profile_test_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Prefs::Close();
    engine::Platform::SetPersistentDataPath(dir_);
    engine::World::Reset();
  }
  void TearDown() override {
    engine::World::Reset();
    engine::Prefs::Close();
    engine::Platform::SetPersistentDataPath({});
    std::filesystem::remove_all(dir_);
  }
  static std::string Raw(const std::string& name) { return engine::Prefs::GetString(BaseProfile::Key(name), "<none>"); }
  std::filesystem::path dir_;
};
