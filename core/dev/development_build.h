#pragma once
// Whether this is a development build (the GAME_DEVELOPMENT build option). Development-only
// controls show, and their operations run, only when it is.
#include "game_build_options.h"

namespace core {
inline constexpr bool kDevelopmentBuild = GAME_DEVELOPMENT_BUILD != 0;
}  // namespace core
