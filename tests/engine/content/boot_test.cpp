#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include "game_paths.h"

namespace {

// Runs the game binary and returns its exit code and everything it printed.
int RunGame(const std::string& args, std::string& output) {
  std::string cmd = std::string(GAME_BIN_DIR) + "/game " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[512];
  output.clear();
  while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
  int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Boot, HeadlessGameLoadsTheFirstSceneOfTheList) {
  std::string out;
  EXPECT_EQ(RunGame("--headless --frames 2", out), 0) << out;
  EXPECT_NE(out.find("loaded scene 'Menu'"), std::string::npos) << out;

  // A content folder without a scene list is a failed start, not a silent empty game.
  EXPECT_EQ(RunGame("--headless --frames 2 --data " GAME_DATA_DIR "/test/Config", out), 1) << out;
  EXPECT_NE(out.find("scenes.json: the scene list cannot be read"), std::string::npos) << out;
}

}  // namespace
