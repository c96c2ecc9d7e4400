/*
 * Turns the command line into a process exit code: 2 for bad arguments, 0 after the help text, 1
 * for a screenshot without a window, otherwise whatever the windowed or headless run returns.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/src/desktop_run.h"
#include "app/src/options.h"
#include "app/src/run.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto opts = app::ParseOptions(args, error);
  if (!opts) {
    std::fprintf(stderr, "game: %s\n%s", error.c_str(), app::HelpText().c_str());
    return 2;
  }
  if (opts->help) {
    std::printf("%s", app::HelpText().c_str());
    return 0;
  }
  if (app::WantsDesktop(*opts)) return app::RunDesktop(*opts);
  if (!opts->screenshot.empty()) {
    std::fprintf(stderr, "game: --screenshot needs a window, and there is no display (or --headless was given)\n");
    return 1;
  }
  return app::Run(*opts);
}
