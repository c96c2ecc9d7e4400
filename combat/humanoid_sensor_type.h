#pragma once
// Which of a smart NPC's three obstacle triggers reports.
#include "engine/base/enum_names.h"

enum class HumanoidSensorType { Front = 0, Right = 1, Left = 2 };
ENUM_NAMES(HumanoidSensorType, "HumanoidSensorType",
           {HumanoidSensorType::Front, "Front"},
           {HumanoidSensorType::Right, "Right"},
           {HumanoidSensorType::Left, "Left"})
