#pragma once
// A ledge found ahead: its class, the top point above the wall, the wall's normal, how far the
// downward probe travelled to the top and how far the wall is.
#include "character/obstacle_type.h"
#include "engine/math/vector3.h"

struct Obstacle {
  ObstacleType Type = ObstacleType::None;
  engine::Vector3 WallPoint;
  engine::Vector3 WallNormal;
  float Height = 0;
  float Distance = 0;
};
