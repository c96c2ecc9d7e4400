#include "camera/collision/simple_collision.h"

#include "engine/physics/physics.h"

namespace Game::Character {

float SimpleCollision::Process(engine::Vector3 cameraTarget, engine::Vector3 dir, float distance) {
  float tol = config->GetFloat("RaycastTolerance");
  ray = engine::Ray(cameraTarget, -dir);
  hits = engine::Physics::RaycastAll(ray, distance + tol);
  float result = PickNearest(hits.data(), static_cast<int>(hits.size()), distance, tol);
  return Clamp(result, distance);
}

}  // namespace Game::Character
