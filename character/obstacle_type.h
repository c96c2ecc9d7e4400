#pragma once
// How high a ledge ahead is, as far as climbing goes.
#include "engine/base/enum_names.h"

enum class ObstacleType { None = 0, ObstacleLow = 1, ObstacleMedium = 2, ObstacleHigh = 3 };

ENUM_NAMES(ObstacleType, "ObstacleType", {ObstacleType::None, "None"}, {ObstacleType::ObstacleLow, "ObstacleLow"},
           {ObstacleType::ObstacleMedium, "ObstacleMedium"}, {ObstacleType::ObstacleHigh, "ObstacleHigh"})
