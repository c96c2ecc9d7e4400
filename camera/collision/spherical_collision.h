#pragma once
// A sphere swept from just in front of the look-at point back towards the camera; a plain ray when
// the sphere already overlaps a blocking collider at its start.
#include <vector>

#include "camera/collision/view_collision.h"
#include "engine/math/ray.h"

namespace Game::Character {

class SphericalCollision : public ViewCollision {
 public:
  using ViewCollision::ViewCollision;
  float Process(engine::Vector3 cameraTarget, engine::Vector3 dir, float distance) override;

 private:
  engine::Ray ray;
  std::vector<engine::RaycastHit> hits;
};

}  // namespace Game::Character
