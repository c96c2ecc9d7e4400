#include "camera/collision/simple_collision.h"

#include "engine/physics/physics.h"

namespace Game::Character {

float SimpleCollision::Process(engine::Vector3 cameraTarget, engine::Vector3 dir, float distance) {
  float tol = config->GetFloat("RaycastTolerance");
  ray = engine::Ray(cameraTarget, -dir);
  // Triggers never block nor fade (PickNearest skips them): the cast leaves them out.
  hits = engine::Physics::RaycastAll(ray, distance + tol, engine::Physics::DefaultRaycastLayers,
                                     engine::QueryTriggerInteraction::Ignore);
  float result = PickNearest(hits.data(), static_cast<int>(hits.size()), distance, tol);
  return Clamp(result, distance);
}

}  // namespace Game::Character
