#pragma once
// One ray from the look-at point back towards the camera.
#include <vector>

#include "camera/collision/view_collision.h"
#include "engine/math/ray.h"

namespace Game::Character {

class SimpleCollision : public ViewCollision {
 public:
  using ViewCollision::ViewCollision;
  float Process(engine::Vector3 cameraTarget, engine::Vector3 dir, float distance) override;

 private:
  engine::Ray ray;
  std::vector<engine::RaycastHit> hits;
};

}  // namespace Game::Character
