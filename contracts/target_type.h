/*
 * Pairs the ray results with their names; None is 3 here, and a zeroed value means Enemy.
 */
#pragma once
// What a shot ray found.
#include "engine/base/enum_names.h"

enum class TargetType { Enemy = 0, Default = 1, UseObject = 2, None = 3 };
ENUM_NAMES(TargetType, "TargetType",
           {TargetType::Enemy, "Enemy"},
           {TargetType::Default, "Default"},
           {TargetType::UseObject, "UseObject"},
           {TargetType::None, "None"})
