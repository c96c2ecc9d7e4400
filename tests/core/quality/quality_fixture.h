#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/profile/base_profile.h"
#include "core/quality/quality_manager.h"
#include "core/seams.h"
#include "engine/base/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_profile.h"

// Stands in for the camera manager: records what the settings ask of it.
struct FakeCamera : core::ICameraSettings {
  bool present = true;
  std::vector<float> farClips;
  std::vector<bool> multi;
  float sensitivity = -1;
  bool HasCameraManager() override { return present; }
  bool SetManagedFarClipPlane(float f) override {
    if (!present) return false;
    farClips.push_back(f);
    return true;
  }
  void SetMultiCamerasConfig(bool on) override { multi.push_back(on); }
  void SetCameraSensitivity(float v) override { sensitivity = v; }
};

// Stands in for the traffic manager; absent, it changes nothing as the real one does; failing,
// it throws.
struct FakeTraffic : core::ITrafficSettings {
  bool present = true;
  bool failing = false;
  int vehicles = -1, pedestrians = -1, sliderRefreshes = 0;
  void UpdateTrafficSlider() override { ++sliderRefreshes; }
  void SetMaxCountVehicles(int v) override {
    if (failing) throw std::runtime_error("limit refused");
    if (present) vehicles = v;
  }
  void SetMaxCountPedestrians(int v) override {
    if (failing) throw std::runtime_error("limit refused");
    if (present) pedestrians = v;
  }
};

// A fresh profile in a temporary user folder, a fresh world and the settings' run state, the
// fake camera and traffic connected, and the log lines of the test.
class QualityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::OpenTestProfile("quality_test");
    engine::World::Reset();
    engine::Screen::SetResolution(1920, 1080, true);
    QualityManager::ResetRunState();
    core::Seam<core::ICameraSettings>::Connect(&camera);
    core::Seam<core::ITrafficSettings>::Connect(&traffic);
    engine::Log::SetConsoleOutput(false);
  }
  void TearDown() override {
    engine::Log::SetConsoleOutput(true);
    core::Seam<core::ICameraSettings>::Connect(nullptr);
    core::Seam<core::ITrafficSettings>::Connect(nullptr);
    engine::World::Reset();
    QualityManager::ResetRunState();
    test_support::CloseTestProfile(dir_);
  }
  engine::World& world() { return engine::World::Current(); }
  void Frames(int n, float dt = 0.02f) { world().Run(n, dt); }
  int LogCount(engine::LogLevel level, const std::string& part) const { return log.Count(level, part); }
  test_support::LogCapture log;
  FakeCamera camera;
  FakeTraffic traffic;
  std::filesystem::path dir_;
};
