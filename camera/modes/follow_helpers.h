#pragma once
// Small pieces shared by the follow cameras (vehicle and fly): directions from yaw/pitch, the
// elliptic dead zone, the stick rotation and the turn-limited step towards a goal direction.
#include <cmath>
#include <limits>

#include "camera/config/config.h"
#include "contracts/i_camera_collision.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/scene/transform.h"

namespace Game::Character::Follow {

inline constexpr float kEps = std::numeric_limits<float>::denorm_min();

// The unit direction of yaw and pitch (radians).
inline engine::Vector3 Direction(float yaw, float pitch) {
  return {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}
// Yaw and pitch of a direction.
inline void Angles(engine::Vector3 f, float& yaw, float& pitch) {
  yaw = std::atan2(f.x, f.z);
  pitch = std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z));
}
// A vector on the horizontal plane, normalised; zero when too short.
inline engine::Vector3 Flat(engine::Vector3 v) {
  engine::Vector3 f(v.x, 0, v.z);
  float m = f.magnitude();
  return m < 0.00001f ? engine::Vector3() : f / m;
}
// The pitch in degrees (positive looking down) of a travel direction; 0 for no travel.
inline float TravelPitchDeg(engine::Vector3 v) {
  if (v.sqrMagnitude() <= kEps) return 0;
  return std::atan2(-v.y, std::sqrt(v.x * v.x + v.z * v.z)) * engine::Mathf::Rad2Deg;
}

// Moves the smoothed target after the filtered one only when it leaves the elliptic dead zone
// (x across, y along the view of the camera).
void DeadZoneStep(engine::Vector3& targetPos, engine::Vector3 filtered, engine::Vector2 deadZone,
                  engine::Vector3& springVelocity, float spring, float dt, const engine::Transform* cam);

// Yaw/pitch from the camera's forward plus the stick times speed and sensitivity, pitch kept
// within the store's limits (degrees, positive looking down).
void RotateByStick(const Config& config, engine::Vector3 forward, engine::Vector2 stick, float& rotX, float& rotY);

// The look-at offset of the store: in the camera's horizontal frame with world up (cam given), or
// in the target's frame (target given).
engine::Vector3 OffsetInCameraFrame(const Config& config, const engine::Transform* cam);
engine::Vector3 OffsetInTargetFrame(const Config& config, const engine::Transform* target);

// The shortest-arc rotation from cur to goal limited to maxDeg; returns the limited step's angle.
float TurnTowards(engine::Vector3& cur, engine::Vector3 goal, float maxDeg);
// The angle in degrees between two directions.
float AngleDeg(engine::Vector3 a, engine::Vector3 b);

// The collision state of a follow camera, moved one physics step.
struct CollisionState {
  float collisionDistance = 0;
  float currCollisionTargetDist = 0, collisionTargetDist = 0, collisionTargetVelocity = 0;
};
// Asks the collision (or takes the view as free without one) for look-at point p, head h and the
// wanted distance D, then moves targetDistance and the smoothed look-at ratio towards the answer.
void CollisionStep(contracts::ICameraCollision* collision, engine::Vector3 p, engine::Vector3 h, engine::Vector3 forward,
                   float D, float dt, CollisionState& s, float& targetDistance);

}  // namespace Game::Character::Follow
