#pragma once
// Where the rope stage of the movement controller is.
#include "engine/base/enum_names.h"

enum class RopeShootState { FlyStarting = 0, DragStarting = 1, Flying = 2, Default = 3 };

ENUM_NAMES(RopeShootState, "RopeShootState", {RopeShootState::FlyStarting, "FlyStarting"},
           {RopeShootState::DragStarting, "DragStarting"}, {RopeShootState::Flying, "Flying"},
           {RopeShootState::Default, "Default"})
