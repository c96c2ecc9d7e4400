/*
 * Measures a climbable ledge with physics rays. FindObstacle looks for a steep surface ahead,
 * probes down behind its face and lets GetType class the top by its height over the ground and the
 * headroom above it; a missed ray gives an obstacle of type None.
 */
#include "character/obstacle_helper.h"

#include "engine/physics/physics.h"

using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

namespace {
// The nearest hit that is not a trigger and passes the filter; none gives an empty hit.
template <typename F>
RaycastHit Nearest(const std::vector<RaycastHit>& hits, F accept) {
  RaycastHit best;
  for (const RaycastHit& h : hits) {
    if (!h.collider || h.collider->isTrigger() || !accept(h)) continue;
    if (!best || h.distance < best.distance) best = h;
  }
  return best;
}
}  // namespace

Obstacle ObstacleHelper::FindObstacle(Vector3 pos, Vector3 dir, float maxDistance, float maxHeight, int layerMask) {
  Obstacle o;
  Vector3 origin = pos + Vector3::up() * 0.5f;
  auto forward = Physics::RaycastAll(origin, dir, maxDistance, layerMask, Physics::QTI::Collide);
  // A vertical wall has a normal y of 0 and a flat floor 1, so this drops floors and gentle
  // slopes.
  RaycastHit wall = Nearest(forward, [](const RaycastHit& h) { return h.normal.y < 0.2f; });
  if (!wall) return o;
  Vector3 from = wall.point + dir * 0.25f + Vector3::up() * maxHeight;
  auto down = Physics::RaycastAll(from, Vector3::down(), maxHeight, Physics::AllLayers, Physics::QTI::Collide);
  RaycastHit top = Nearest(down, [](const RaycastHit&) { return true; });
  if (!top) return o;
  o.Distance = wall.distance;
  o.WallNormal = wall.normal;
  o.WallPoint = top.point;
  // This is the probe's travel, not the ledge's height: from ground 0 with a level ray and
  // maxHeight 3 the probe starts at 3.5, so a top at 1.2 gives 2.3 and type ObstacleMedium.
  o.Height = top.distance;
  o.Type = GetType(pos, top.point);
  return o;
}

ObstacleType ObstacleHelper::GetType(Vector3 ground, Vector3 wall) {
  RaycastHit above;
  if (Physics::Raycast(wall, Vector3::up(), above, engine::Mathf::Infinity, Physics::AllLayers) &&
      above.distance < HeightCharacter)
    return ObstacleType::None;
  // A top exactly 3 units up is already too high.
  float height = wall.y - ground.y;
  if (height < HeightObstacleLow) return ObstacleType::ObstacleLow;
  if (height < HeightObstacleMid) return ObstacleType::ObstacleMedium;
  if (height < HeightObstacleHigh) return ObstacleType::ObstacleHigh;
  return ObstacleType::None;
}
