#pragma once
// The game modes; each has its own quest set. The hub holds the selected one.
#include "engine/base/enum_names.h"

enum class GameMode {
  CRIME = 0,
  RACING = 1,
};
ENUM_NAMES(GameMode, "GameMode",
           {GameMode::CRIME, "CRIME"},
           {GameMode::RACING, "RACING"})
