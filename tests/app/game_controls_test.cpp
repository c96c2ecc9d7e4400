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

// The mouse as the finger on the Game canvas's widgets: the move stick walks the hero to the car,
// the get-in button seats him, the pedal stick and the wheel drive it, the get-out button, then the
// fly button takes off, the stick flies him up and the land button brings him down.
TEST(GameControls, TheMouseDrivesTheOnScreenWidgets) {
  auto dir = std::filesystem::temp_directory_path() / ("game-drive-fly-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string script = std::string(GAME_DATA_DIR) + "/../tests/app/data/game_controls/drive_and_fly.script";
  std::string out;
  EXPECT_EQ(RunGame("--headless --script " + script, dir / "user", out), 0) << out;
  for (const char* done : {"Player moved >= 2 as expected", "inVehicle == true as expected",
                           "ParkedCar moved > 10 as expected", "localRotation.y < -0.2 as expected",
                           "inVehicle == false as expected", "Player.state == Fly as expected",
                           "position.y > 3 as expected", "position.y < 1 as expected"})
    EXPECT_NE(out.find(done), std::string::npos) << done << "\n" << out;
  EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
