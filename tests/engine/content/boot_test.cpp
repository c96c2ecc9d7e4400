#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include "game_paths.h"
#include "tests/support/game_runner.h"

namespace {

using test_support::RunGame;


TEST(Boot, HeadlessGameLoadsTheFirstSceneOfTheList) {
  std::string out;
  EXPECT_EQ(RunGame("--headless --frames 2", out), 0) << out;
  EXPECT_NE(out.find("loaded scene 'Menu'"), std::string::npos) << out;

  // A content folder without a scene list is a failed start, not a silent empty game.
  EXPECT_EQ(RunGame("--headless --frames 2 --data " GAME_DATA_DIR "/test/Config", out), 1) << out;
  EXPECT_NE(out.find("scenes.json: the scene list cannot be read"), std::string::npos) << out;
}

}  // namespace
