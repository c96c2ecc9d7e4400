// The real game binary with a script: Menu -> Game, the hero attacks the gang member beside the
// test lane and the gang member fights back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game_paths.h"
#include "tests/support/game_runner.h"

TEST(NpcFightPlay, AGangMemberAttackedByTheHeroFightsBack) {
  auto dir = std::filesystem::temp_directory_path() / ("npc-fight-play-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string script = std::string(GAME_DATA_DIR) + "/../tests/app/data/npc_fight/fight.script";
  std::string out;
  EXPECT_EQ(test_support::RunGame("--headless --script " + script, out, "GAME_USER_DIR=" + (dir / "user").string()), 0)
      << out;
  for (const char* line : {"NpcSpawns/GangMember(Clone) HumanoidStatusNPC.Health.Current == 100 as expected",
                           "NpcSpawns/GangMember(Clone) HumanoidStatusNPC.Health.Current < 100 as expected",
                           "Player Player.Health.Current < 100 as expected"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
