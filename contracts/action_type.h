#pragma once
// Behaviour kind of a smart NPC.
#include "engine/base/enum_names.h"

enum class ActionType {
  Coward = 0,
  Neutral = 1,
  Agressive = 2,
};
ENUM_NAMES(ActionType, "ActionType",
           {ActionType::Coward, "Coward"},
           {ActionType::Neutral, "Neutral"},
           {ActionType::Agressive, "Agressive"})
