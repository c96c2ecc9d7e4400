#pragma once
// A cone of rays from a small circle around the look-at point to a wide circle around the camera.
#include <array>
#include <vector>

#include "camera/collision/view_collision.h"
#include "engine/math/ray.h"

namespace Game::Character {

class VolumetricCollision : public ViewCollision {
 public:
  static constexpr float offset = -0.5f;
  static constexpr int maxRays = 10;

  explicit VolumetricCollision(Config* cfg) : ViewCollision(cfg) { hits.reserve(40); }
  float Process(engine::Vector3 cameraTarget, engine::Vector3 dir, float distance) override;

  // The rays of the last call (only the first rayCount are in use).
  const std::array<engine::Ray, maxRays>& Rays() const { return rays; }
  int RayCount() const { return rayCount; }

 private:
  std::vector<engine::RaycastHit> hits;
  std::array<engine::Ray, maxRays> rays{};
  std::array<float, maxRays> lengths{};
  std::array<engine::RaycastHit, maxRays> currentHits{};
  int rayCount = 0;
};

}  // namespace Game::Character
