/*
 * Opens a test profile before each test and closes it afterwards, resetting the world at both ends
 * so that no scene state passes from one test to the next.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/profile/base_profile.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/scene/world.h"
#include "tests/support/test_profile.h"

// A fresh preference store in a temporary user folder per test.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::OpenTestProfile("profile_test");
    engine::World::Reset();
  }
  void TearDown() override {
    // The world goes first, while the profile is still open.
    engine::World::Reset();
    test_support::CloseTestProfile(dir_);
  }
  static std::string Raw(const std::string& name) { return engine::Prefs::GetString(BaseProfile::Key(name), "<none>"); }
  std::filesystem::path dir_;
};
