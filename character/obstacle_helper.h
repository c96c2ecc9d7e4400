#pragma once
// Finds the ledge ahead of a character with two rays: forward to the wall, down onto its top.
#include "character/obstacle.h"
#include "engine/math/vector3.h"

class ObstacleHelper {
 public:
  static constexpr float HeightObstacleLow = 1;
  static constexpr float HeightObstacleMid = 1.5f;
  static constexpr float HeightObstacleHigh = 3;
  static constexpr float HeightCharacter = 2;

  static Obstacle FindObstacle(engine::Vector3 pos, engine::Vector3 dir, float maxDistance, float maxHeight,
                               int layerMask);
  // The class of a ledge whose top is at wall, for a character standing at ground.
  static ObstacleType GetType(engine::Vector3 ground, engine::Vector3 wall);
};
