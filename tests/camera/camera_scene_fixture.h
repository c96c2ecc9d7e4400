/*
 * Sets the process-wide state before a test and puts it back after: the current world, the data
 * root and console logging. A test may therefore point the data root at its own dir_. A derived
 * fixture with its own SetUp has to call this one first.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/scene/world.h"
#include "game_paths.h"
#include "tests/support/log_capture.h"

// A fresh world per test with the game's content folder, the log lines written during the test and a
// scratch folder.
class CameraSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Reset();
    engine::Resources::SetDataRoot(GAME_DATA_DIR);
    engine::Log::SetConsoleOutput(false);
    log_ = std::make_unique<test_support::LogCapture>();
    // Process id plus test name keeps tests that run at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("camera_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    engine::World::Reset();
    engine::Resources::SetDataRoot(GAME_DATA_DIR);
    log_.reset();
    engine::Log::SetConsoleOutput(true);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  engine::World& world() { return engine::World::Current(); }
  std::string WriteFile(const std::string& name, const std::string& text) {
    auto p = dir_ / name;
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  const test_support::LogCapture& log() const { return *log_; }
  std::filesystem::path dir_;

 private:
  std::unique_ptr<test_support::LogCapture> log_;
};
