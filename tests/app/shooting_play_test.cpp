// The real game binary with a script: Menu -> Game, the hero takes the pistol and shoots the
// training target on the test lane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/dev/development_build.h"
#include "game_paths.h"
#include "tests/support/game_runner.h"

TEST(ShootingPlay, TheHeroShootsTheTargetInTheDistrictUntilItsHealthIsGone) {
  // The hero outlasts the police's answer through the cheat panel's health button.
  if (!core::kDevelopmentBuild) GTEST_SKIP() << "the cheat panel exists only in a development build";
  auto dir = std::filesystem::temp_directory_path() / ("shooting-play-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string script = std::string(GAME_DATA_DIR) + "/../tests/app/data/shooting/shoot_target.script";
  std::string out;
  EXPECT_EQ(test_support::RunGame("--headless --script " + script, out, "GAME_USER_DIR=" + (dir / "user").string()), 0)
      << out;
  for (const char* line : {"ShootingTarget HitEntity.Health.Current == 100 as expected",
                           "ShootingTarget HitEntity.Health.Current == 80 as expected",
                           "ShootingTarget HitEntity.Health.Current == 0 as expected"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
