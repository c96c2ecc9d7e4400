#pragma once
// The rope's drag: pulls a hit body toward the player with a lift.
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"

class RopeDragAbility {
 public:
  static constexpr float DragVerticalSpeedComponent = 5;

  // Grows with the distance up to 50 m.
  static float ForceScale(float distance) { return distance - 0.01f * distance * distance - 1; }
  static float TargetDistance(const engine::RaycastHit& hit, const engine::Rigidbody* source) {
    return source ? engine::Vector3::Distance(source->position(), hit.point) : 0;
  }
  static engine::Vector3 TargetDirection(const engine::RaycastHit& hit, const engine::Rigidbody* source) {
    if (!source) return engine::Vector3::zero();
    engine::Vector3 d = hit.point - source->position();
    return d.magnitude() < 1e-5f ? engine::Vector3::zero() : d.normalized();
  }
  static engine::Vector3 MovingTargetOffset(const engine::RaycastHit& hit) {
    return hit.collider ? hit.point - hit.collider->transform()->position() : engine::Vector3::zero();
  }

  // Stops the body, then changes its velocity at its position + offset: a lift of
  // 5 × upMultiplier and a pull toward the source that grows with the distance.
  static void Push(engine::Rigidbody* r, float directionMultiplier, float upMultiplier, engine::Vector3 offset,
                   const engine::RaycastHit& hit, engine::Rigidbody* source) {
    if (!r) return;
    r->set_velocity(engine::Vector3::zero());
    engine::Vector3 change = engine::Vector3::up() * (DragVerticalSpeedComponent * upMultiplier) -
                             TargetDirection(hit, source) * (ForceScale(TargetDistance(hit, source)) * directionMultiplier);
    r->AddForceAtPosition(change, r->position() + offset, engine::ForceMode::VelocityChange);
  }
};
