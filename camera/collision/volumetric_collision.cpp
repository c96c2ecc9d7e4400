/*
 * Casts rays along the side of a cone, from a circle around the look-at point to one around the
 * wanted camera position, and lets PickNearest choose among the hits of all rays together. Each
 * Process call overwrites the rays that Rays and RayCount expose.
 */
#include "camera/collision/volumetric_collision.h"

#include <algorithm>
#include <span>

#include "engine/math/quaternion.h"
#include "engine/physics/physics.h"

namespace Game::Character {

float VolumetricCollision::Process(engine::Vector3 cameraTarget, engine::Vector3 dir, float distance) {
  using engine::Vector3;
  float tol = config->GetFloat("RaycastTolerance");
  engine::Vector2 cone = config->GetVector2("ConeRadius");
  float n = std::min(config->GetFloat("ConeSegments"), static_cast<float>(maxRays));
  // The cross product is zero when dir is vertical; both circles then shrink to points and the
  // rays run along the axis.
  Vector3 c = Vector3::Cross(dir, Vector3::up());
  Vector3 a = c * cone.x;
  Vector3 b = c * cone.y;
  Vector3 cam = cameraTarget - dir * distance;
  // One ray per segment, from the near circle to the far circle; each is cast over its own length.
  rayCount = 0;
  for (int i = 0; i < maxRays && static_cast<float>(i) < n; ++i) {
    // With n = 8 the rays stand 45 degrees apart.
    engine::Quaternion rot = engine::Quaternion::AngleAxis(static_cast<float>(i) / n * 360.0f, dir);
    Vector3 start = cameraTarget + rot * a;
    Vector3 end = cam + rot * b;
    Vector3 w = end - start;
    rays[static_cast<size_t>(i)] = engine::Ray(start, w);
    lengths[static_cast<size_t>(i)] = w.magnitude();
    ++rayCount;
  }
  hits.clear();
  for (int i = 0; i < rayCount; ++i) {
    const engine::Ray& r = rays[static_cast<size_t>(i)];
    if (r.direction() == Vector3::zero()) continue;
    int count = engine::Physics::RaycastNonAlloc(r, std::span(currentHits), tol + lengths[static_cast<size_t>(i)]);
    hits.insert(hits.end(), currentHits.begin(), currentHits.begin() + count);
  }
  // offset is negative, so a blocking hit is shortened by tol + 0.5.
  float result = PickNearest(hits.data(), static_cast<int>(hits.size()), distance, tol - offset);
  return Clamp(result, distance);
}

}  // namespace Game::Character
