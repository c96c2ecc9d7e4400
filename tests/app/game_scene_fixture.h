// The real Game scene loaded from the game's data, with a private preference folder per test.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "app/src/boot.h"
#include "core/physics_settings.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/scene/world.h"
#include "game_paths.h"

namespace test_support {

class GameSceneTest : public ::testing::Test {
 protected:
  explicit GameSceneTest(std::string folder) : folder_(std::move(folder)) {}
  void SetUp() override {
    engine::World::Reset();
    // Tests in one process share this path, for example game-panels-4711 for process 4711, so each
    // relies on the previous TearDown having removed it; the process id separates test runs going
    // on at once.
    dir_ = std::filesystem::temp_directory_path() / (folder_ + "-" + std::to_string(::getpid()));
    engine::Platform::SetPersistentDataPath(dir_);
    engine::Resources::SetDataRoot(GAME_DATA_DIR);
    app::InstallLibraries();
    PhysicsSettings::Load();
    engine::SceneManager::LoadScene("Game");
    Frames(2);
  }
  void TearDown() override {
    engine::World::Reset();
    // Preferences are closed before their folder is deleted below.
    engine::Prefs::Close();
    engine::Platform::SetPersistentDataPath({});
    std::error_code ec;
    // The error_code overload reports a failed removal in ec instead of throwing out of TearDown.
    std::filesystem::remove_all(dir_, ec);
  }
  // Advances game time in fixed steps, so Frames(100) plays about 1.67 seconds.
  static void Frames(int n) { engine::World::Current().Run(n, 1.0f / 60.0f); }

  std::filesystem::path dir_;

 private:
  std::string folder_;
};

}  // namespace test_support
