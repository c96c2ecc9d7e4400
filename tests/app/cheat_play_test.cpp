// The real game binary with a script: the cheat panel and the kill key of a development build in
// the Game scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/dev/development_build.h"
#include "game_paths.h"
#include "tests/support/game_runner.h"

TEST(CheatPlay, TheValueButtonsTheHealthButtonAndTheKillKeyWorkOnTheHero) {
  if (!core::kDevelopmentBuild) GTEST_SKIP() << "the cheat panel exists only in a development build";
  // The process id keeps runs going on at the same time apart, and the removal clears what an
  // earlier process with the same id may have left.
  auto dir = std::filesystem::temp_directory_path() / ("cheat-play-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string script = std::string(GAME_DATA_DIR) + "/../tests/app/data/cheats/cheats.script";
  std::string out;
  EXPECT_EQ(test_support::RunGame("--headless --script " + script, out, "GAME_USER_DIR=" + (dir / "user").string()), 0)
      << out;
  // Each line is searched for anywhere in the output, so their order is not checked. Money is
  // expected at two values, 1000000 and 999500, so the script has to check it at two different
  // moments.
  for (const char* line : {"PlayerInfoManager.Money == 1000000 as expected", "PlayerInfoManager.Gems == 10000 as expected",
                           "PlayerInfoManager.LvL == 48 as expected", "Player.Health.Max == 1000000 as expected",
                           "Player.Health.Current == 0 as expected", "PlayerInfoManager.Money == 999500 as expected"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
  // With an error code the removal does not throw, so a failed clean-up cannot fail the test.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
