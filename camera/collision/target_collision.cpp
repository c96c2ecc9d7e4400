/*
 * Casts a ray from the head towards the look-at point and returns the free part of the way as a
 * fraction, keeping one radius clear of the first blocking collider.
 */
#include "camera/collision/target_collision.h"

#include <algorithm>
#include <span>

#include "camera/collision/view_collision.h"
#include "engine/physics/physics.h"

namespace Game::Character {

float TargetCollision::CalculateTarget(engine::Vector3 targetHead, engine::Vector3 cameraTarget) {
  float r = config->GetFloat(Targetsphereradius);
  engine::Vector3 v = cameraTarget - targetHead;
  float length = v.magnitude();
  // Both points coincide: there is no direction to cast in, and the divisions below need a length.
  if (length <= 0.00001f) return 1;
  // The ray covers exactly the span the hit is measured against below.
  int count = engine::Physics::RaycastNonAlloc(targetHead, v / length, std::span(currentHits), r + length);
  hits.assign(currentHits.begin(), currentHits.begin() + count);
  std::sort(hits.begin(), hits.end(),
            [](const engine::RaycastHit& a, const engine::RaycastHit& b) { return a.distance < b.distance; });
  std::string_view ignoreTag = config->StringOrEmpty(Ignorecollisiontag);
  std::string_view transparentTag = config->StringOrEmpty(Transparentcollisiontag);
  for (const auto& h : hits) {
    if (ViewCollision::GetCollisionClass(h.collider, ignoreTag, transparentTag) !=
        ViewCollision::CollisionClass::Collision)
      continue;
    // With r = 0.2, length 2 and a hit at 1.2 this gives 0.5; a hit nearer than r gives 0.
    float q = (h.distance - r) / length;
    return q < 0 ? 0.0f : std::min(q, 1.0f);
  }
  return 1;
}

}  // namespace Game::Character
