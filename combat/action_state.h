#pragma once
// What a smart combat controller is doing.
#include "engine/base/enum_names.h"

enum class ActionState { None = 0, Waypoints = 1, Enemy = 2, RunOut = 3 };
ENUM_NAMES(ActionState, "ActionState",
           {ActionState::None, "None"},
           {ActionState::Waypoints, "Waypoints"},
           {ActionState::Enemy, "Enemy"},
           {ActionState::RunOut, "RunOut"})
