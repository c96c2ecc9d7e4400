#pragma once
// Runs the built game binary (bin/game) for end-to-end tests.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "game_paths.h"

namespace test_support {

// Runs bin/game with args; env holds variable assignments put in front ("NAME=value ...").
// Returns the exit code (-1 when it could not start or did not exit normally); output receives
// everything it printed, standard output and error together.
inline int RunGame(const std::string& args, std::string& output, const std::string& env = "") {
  const std::string cmd = (env.empty() ? "" : env + " ") + std::string(GAME_BIN_DIR) + "/game " + args + " 2>&1";
  output.clear();
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_support
