#pragma once
#include "app/src/options.h"

namespace app {
// Boots the game and runs it as the options say; returns the process exit code.
int Run(const Options& opts);
}
