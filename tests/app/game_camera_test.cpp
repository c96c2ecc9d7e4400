/*
 * Runs the real game binary headless on a follow script and judges it from outside, by its exit
 * code and printed lines, with its user data in a per-process temp folder removed at the end.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "game_paths.h"

namespace {

int RunGame(const std::string& args, const std::filesystem::path& userDir, std::string& output) {
  // popen pipes only stdout, so 2>&1 is what brings stderr text into output as well.
  std::string cmd = "GAME_USER_DIR=" + userDir.string() + " " + std::string(GAME_BIN_DIR) + "/game " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[512];
  output.clear();
  while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
  int status = pclose(p);
  // Exit codes are 0 to 255, so -1 cannot be mistaken for one.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(GameCamera, TheGameSceneCameraFollowsItsTargetInThirdPerson) {
  auto dir = std::filesystem::temp_directory_path() / ("game-camera-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string script = std::string(GAME_DATA_DIR) + "/../tests/app/data/game_camera/follow.script";
  std::string out;
  EXPECT_EQ(RunGame("--headless --script " + script, dir / "user", out), 0) << out;
  EXPECT_NE(out.find("Transform.position.z > -197.1 as expected"), std::string::npos) << out;
  EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
