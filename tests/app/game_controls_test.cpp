#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "game_paths.h"
#include "tests/support/game_runner.h"

namespace {

int RunGame(const std::string& args, const std::filesystem::path& userDir, std::string& output) {
  return test_support::RunGame(args, output, "GAME_USER_DIR=" + userDir.string());
}

}  // namespace

TEST(GameControls, TheMoveStickOnTheGameCanvasFeedsTheMoveRecord) {
  auto dir = std::filesystem::temp_directory_path() / ("game-controls-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string script = std::string(GAME_DATA_DIR) + "/../tests/app/data/game_controls/move_stick.script";
  std::string out;
  EXPECT_EQ(RunGame("--headless --script " + script, dir / "user", out), 0) << out;
  EXPECT_NE(out.find("InputManager.Move.x > 0.9 as expected"), std::string::npos) << out;
  EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// The mouse as the finger on the Game canvas's widgets: the fly button, the move stick, the aim switch.
TEST(GameControls, TheMouseDrivesTheOnScreenWidgets) {
  auto dir = std::filesystem::temp_directory_path() / ("game-drive-fly-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string script = std::string(GAME_DATA_DIR) + "/../tests/app/data/game_controls/drive_and_fly.script";
  std::string out;
  EXPECT_EQ(RunGame("--headless --script " + script, dir / "user", out), 0) << out;
  EXPECT_NE(out.find("Player moved >= 2 as expected"), std::string::npos) << out;
  EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
