// The menu's settings screen changes the stored camera sensitivity, and the stored value sets how
// fast the same look input turns the game camera, in this run and the next.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game_paths.h"
#include "tests/support/game_runner.h"

namespace {

// The camera's yaw part after the turn: the found value of the script's last rotation check.
double TurnOf(const std::string& out) {
  const std::string check = "localRotation.y > 0 as expected (found ";
  size_t at = out.rfind(check);
  if (at == std::string::npos) return -1;
  return std::stod(out.substr(at + check.size()));
}

double TurnAfter(const std::string& script, const std::filesystem::path& userDir, std::string& out) {
  std::string path = std::string(GAME_DATA_DIR) + "/../tests/app/data/settings/" + script;
  int code = test_support::RunGame("--headless --script " + path, out, "GAME_USER_DIR=" + userDir.string());
  EXPECT_EQ(code, 0) << out;
  EXPECT_EQ(out.find("[error] script"), std::string::npos) << out;
  return TurnOf(out);
}

}  // namespace

TEST(SettingsScreen, TheStoredSensitivityScalesTheLookSpeed) {
  auto dir = std::filesystem::temp_directory_path() / ("game-settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string out;
  double atDefault = TurnAfter("look.script", dir / "user", out);
  double afterSettings = TurnAfter("settings.script", dir / "user", out);
  double nextRun = TurnAfter("look.script", dir / "user", out);
  EXPECT_GT(atDefault, 0.0);
  // Sensitivity 3 turns the camera about three times as far (the yaw part grows a little less).
  EXPECT_GT(afterSettings, 2.2 * atDefault);
  EXPECT_NEAR(nextRun, afterSettings, 1e-3) << "the setting is kept for the next run";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
