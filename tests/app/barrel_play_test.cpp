// The real game binary with a script: Menu -> Game, the hero shoots a fuel barrel in the district
// and its blast hurts the people standing beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game_paths.h"
#include "tests/support/game_runner.h"

TEST(BarrelPlay, AShotBarrelBlowsUpAndHurtsTheNpcsBesideIt) {
  auto dir = std::filesystem::temp_directory_path() / ("barrel-play-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string script = std::string(GAME_DATA_DIR) + "/../tests/app/data/explosions/barrel.script";
  std::string out;
  EXPECT_EQ(test_support::RunGame("--headless --script " + script, out, "GAME_USER_DIR=" + (dir / "user").string()), 0)
      << out;
  for (const char* line : {"City/BarrelYardNorth/PoliceOfficer(Clone) HitEntity.Health.Current == 120 as expected",
                           "City/BarrelYardSouth/PoliceOfficer(Clone) HitEntity.Health.Current == 120 as expected",
                           "City/BarrelYardNorth/PoliceOfficer(Clone) HitEntity.Health.Current < 120 as expected",
                           "City/BarrelYardSouth/PoliceOfficer(Clone) HitEntity.Health.Current < 120 as expected"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
