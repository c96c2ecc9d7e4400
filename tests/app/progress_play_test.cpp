#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "game_paths.h"
#include "tests/support/game_runner.h"

namespace {

const std::string kProgressData = std::string(GAME_DATA_DIR) + "/../tests/app/data/progress_play";

int RunSession(const std::string& script, const std::filesystem::path& userDir, std::string& output) {
  return test_support::RunGame("--headless --data " + kProgressData + " --script " + kProgressData + "/" + script, output,
                                "GAME_USER_DIR=" + userDir.string());
}

}  // namespace

// One session earns, levels up, takes down three targets in a row, spends an upgrade point,
// equips an ability, dies and pays the hospital; a second run in the same user folder finds the
// saved values.
TEST(ProgressPlay, ARestartKeepsTheValuesTheLastSessionSaved) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("progress-play-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::string out;
  EXPECT_EQ(RunSession("first_session.script", dir, out), 0) << out;
  for (const char* line : {"ComboManager.OverallComboMultiplier == 3 as expected",
                           "PlayerInfoManager.Experience == 490 as expected",
                           "HitEntity.Health.Max == 125 as expected", "Transform.position.x == 100 as expected",
                           "ComboManager.OverallComboMultiplier == 0 as expected",
                           "PlayerInfoManager.Money == 2500 as expected"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(RunSession("second_session.script", dir, out), 0) << out;
  for (const char* line : {"PlayerInfoManager.UpgradePoints == 1 as expected", "HitEntity.Health.Max == 125 as expected",
                           "App.ScriptedProgress.ActiveAbility0 == 503 as expected"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  // A fresh user folder starts from the defaults, so the same checks fail.
  std::filesystem::remove_all(dir);
  EXPECT_EQ(RunSession("second_session.script", dir, out), 1) << out;
  std::filesystem::remove_all(dir);
}
