#include "app/src/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include "game_paths.h"

TEST(Options, ParsesFramesAndRejectsBadValues) {
  std::string err;
  auto o = app::ParseOptions({"--headless", "--frames", "12"}, err);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 12);
  EXPECT_FALSE(app::ParseOptions({"--frames", "x"}, err));
  EXPECT_NE(err.find("--frames"), std::string::npos);
  EXPECT_FALSE(app::ParseOptions({"--frames"}, err));
  EXPECT_FALSE(app::ParseOptions({"--bogus"}, err));
  // An empty folder or file name is refused, not taken as "the default".
  for (const char* option : {"--user-dir", "--data", "--script", "--screenshot"}) {
    EXPECT_FALSE(app::ParseOptions({option, ""}, err)) << option;
    EXPECT_NE(err.find("needs a value"), std::string::npos) << err;
  }
}

TEST(GameBinary, RunsHeadlessFramesAndExitsZero) {
  std::string cmd = std::string(GAME_BIN_DIR) + "/game --headless --frames 5 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::string help = std::string(GAME_BIN_DIR) + "/game --help >/dev/null";
  EXPECT_EQ(std::system(help.c_str()), 0);
}

TEST(GameBinary, KeepsItsProfileInTheGivenUserFolder) {
  std::string dir = std::string(GAME_BIN_DIR) + "/../user_dir_test";
  std::system(("rm -rf " + dir).c_str());
  std::string cmd = std::string(GAME_BIN_DIR) + "/game --headless --frames 3 --user-dir " + dir + " 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(std::system(("test -f " + dir + "/player_prefs.sqlite").c_str()), 0);
  std::system(("rm -rf " + dir).c_str());
}
