#pragma once
// How much of the way from the head pivot to the look-at point is free.
#include <array>
#include <string>
#include <vector>

#include "camera/config/config.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_types.h"

namespace Game::Character {

class TargetCollision {
 public:
  static inline const std::string Ignorecollisiontag = "IgnoreCollisionTag";
  static inline const std::string Transparentcollisiontag = "TransparentCollisionTag";
  static inline const std::string Targetsphereradius = "TargetSphereRadius";

  explicit TargetCollision(Config* cfg) : config(cfg) {}
  // 1 when nothing blocks the way, down to 0 when a collider sits at the head.
  float CalculateTarget(engine::Vector3 targetHead, engine::Vector3 cameraTarget);

 private:
  std::vector<engine::RaycastHit> hits;
  Config* config;
  std::array<engine::RaycastHit, 10> currentHits{};
};

}  // namespace Game::Character
