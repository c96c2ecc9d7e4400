#pragma once
#include "app/src/options.h"

namespace app {
// Whether the game opens a window: not --headless, and a display is there.
bool WantsDesktop(const Options& opts);
// Boots the game in a window and runs it as the options say (--frames N ends after frame N;
// with --screenshot FILE frame N is written as a PNG first); returns the process exit code.
int RunDesktop(const Options& opts);
}  // namespace app
