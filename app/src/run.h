#pragma once
#include <optional>

#include "app/src/options.h"
#include "app/src/script.h"

namespace app {
// The start of every run: the user folder, the script (read first, so that its log checks see the
// start-up lines) and the first scene. False, with the error logged, when either cannot be read.
bool StartRun(const Options& opts, std::optional<Script>& script);
// Boots the game and runs it as the options say; returns the process exit code.
int Run(const Options& opts);
}
