/*
 * Sweeps a sphere from the look-at point back towards the camera, or casts a plain ray when a
 * blocking collider overlaps the start, then has PickNearest and Clamp turn the hits into a
 * distance.
 */
#include "camera/collision/spherical_collision.h"

#include "camera/collision/view_collision.h"
#include "engine/physics/physics.h"

namespace Game::Character {

float SphericalCollision::Process(engine::Vector3 cameraTarget, engine::Vector3 dir, float distance) {
  float tol = config->GetFloat("SphereCastTolerance");
  float rad = config->GetFloat("SphereCastRadius");
  std::string_view ignoreTag = config->StringOrEmpty("IgnoreCollisionTag");
  std::string_view transparentTag = config->StringOrEmpty("TransparentCollisionTag");
  engine::Vector3 start = cameraTarget + dir * rad;
  bool overlapping = false;
  for (engine::Collider* c : engine::Physics::OverlapSphere(start, rad)) {
    if (GetCollisionClass(c, ignoreTag, transparentTag) == CollisionClass::Collision) {
      overlapping = true;
      break;
    }
  }
  if (overlapping) {
    ray = engine::Ray(cameraTarget + dir * (2 * rad), -dir);
    hits = engine::Physics::RaycastAll(ray, tol + (distance - rad));
  } else {
    ray = engine::Ray(start, -dir);
    // The start lies one radius in front, so for a unit dir a sweep of rad + distance brings the
    // sphere's centre to the wanted camera position.
    hits = engine::Physics::SphereCastAll(ray, rad, rad + distance);
  }
  float result = PickNearest(hits.data(), static_cast<int>(hits.size()), distance, tol);
  return Clamp(result, distance);
}

}  // namespace Game::Character
