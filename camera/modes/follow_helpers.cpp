/*
 * Steps the follow cameras' target point, angles and collision distance towards their goals,
 * keeping no state here: callers pass theirs by reference and must hand the same values back on
 * the next call. Yaw runs from +z towards +x, and pitch is in radians, positive upwards. The
 * store's pitch limits are degrees, positive downwards, so the sign flips where the two meet.
 */
#include "camera/modes/follow_helpers.h"

#include <algorithm>

#include "camera/camera_sensitivity_slider.h"

namespace Game::Character::Follow {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

void DeadZoneStep(Vector3& targetPos, Vector3 filtered, Vector2 dz, Vector3& springVelocity, float spring, float dt,
                  const engine::Transform* cam) {
  Vector3 d = filtered - targetPos;
  float L = d.magnitude();
  // For zone sizes of zero or more this also catches L = 0, ahead of the division by L.
  if (!(L > dz.x || L > dz.y)) return;
  Vector3 u = d / L;
  Vector3 l = cam ? cam->InverseTransformDirection(u) : u;
  float a = std::atan2(l.x, l.z);
  // The zone's radius in the direction a, measured from the camera's forward: with dz (3, 4) it is
  // 3 sideways, 4 straight ahead and about 3.5 at 45 degrees. The target then moves only by the
  // excess L - r, which leaves the filtered point on the rim.
  float r = std::sqrt((dz.x * std::sin(a)) * (dz.x * std::sin(a)) + (dz.y * std::cos(a)) * (dz.y * std::cos(a)));
  if (L > r) targetPos = Vector3::SmoothDamp(targetPos, targetPos + u * (L - r), springVelocity, spring, dt);
}

void RotateByStick(const Config& config, Vector3 forward, Vector2 stick, float& rotX, float& rotY) {
  // The angles are read afresh from forward, so earlier values of rotX and rotY are lost and the
  // stick adds to what the camera shows.
  Angles(forward, rotX, rotY);
  float sensitivity = CameraSensitivitySlider::sensitivityValue;
  rotY += stick.y * config.GetFloat("RotationSpeedY") * sensitivity;
  rotX += stick.x * config.GetFloat("RotationSpeedX") * sensitivity;
  float p = -rotY * Mathf::Rad2Deg;
  float yMax = config.GetFloat("RotationYMax"), yMin = config.GetFloat("RotationYMin");
  if (p > yMax) rotY = -yMax * Mathf::Deg2Rad;
  if (p < yMin) rotY = -yMin * Mathf::Deg2Rad;
}

namespace {
Vector3 StoreOffset(const Config& config) {
  return config.IsVector3("TargetOffset") ? config.GetVector3("TargetOffset") : Vector3();
}
}  // namespace

Vector3 OffsetInCameraFrame(const Config& config, const engine::Transform* cam) {
  Vector3 o = StoreOffset(config);
  if (!cam) return Vector3::up() * o.y;
  return Flat(cam->forward()) * o.z + Flat(cam->right()) * o.x + Vector3::up() * o.y;
}

Vector3 OffsetInTargetFrame(const Config& config, const engine::Transform* target) {
  Vector3 o = StoreOffset(config);
  if (!target) return o;
  // Forward and right are flattened but the target's own up is kept, so the height part leans with
  // the target.
  return Flat(target->forward()) * o.z + Flat(target->right()) * o.x + target->up() * o.y;
}

float AngleDeg(Vector3 a, Vector3 b) {
  // Rounding can push the dot product just past 1, where acos gives no number.
  float d = std::clamp(Vector3::Dot(a.normalized(), b.normalized()), -1.0f, 1.0f);
  return std::acos(d) * Mathf::Rad2Deg;
}

float TurnTowards(Vector3& cur, Vector3 goal, float maxDeg) {
  Quaternion q = Quaternion::FromToRotation(cur, goal);
  Quaternion step = Quaternion::RotateTowards(Quaternion::identity(), q, std::max(maxDeg, 0.0f));
  Vector3 before = cur;
  cur = step * cur;
  // Measured on the directions: the quaternion angle reads 0 for steps of a fraction of a degree.
  return AngleDeg(before, cur);
}

void CollisionStep(contracts::ICameraCollision* collision, Vector3 p, Vector3 h, Vector3 forward, float D, float dt,
                   CollisionState& s, float& targetDistance) {
  if (collision) {
    collision->ProcessCollision(p, h, forward, D, s.collisionTargetDist, s.collisionDistance);
  } else {
    s.collisionTargetDist = 1;
    s.collisionDistance = D;
  }
  // The look-at point gives way at least as much as the distance: 1 allowed of 4 wanted caps the
  // ratio at 0.25.
  if (D > 0) s.collisionTargetDist = std::min(s.collisionTargetDist, s.collisionDistance / D);
  float clip = collision ? collision->GetClipSpeed() : contracts::ICameraCollision::kDefaultClipSpeed;
  float ret = collision ? collision->GetReturnSpeed() : contracts::ICameraCollision::kDefaultReturnSpeed;
  // Moves a fixed share of the gap per call, whatever dt is, so the call rate sets the speed. With
  // the defaults, 4 towards 2 gives 3.9 and 2 towards 4 gives 2.8. The two target speeds below are
  // smoothing times instead, where smaller is faster.
  targetDistance += (s.collisionDistance - targetDistance) * (targetDistance > s.collisionDistance ? clip : ret);
  float targetClip = collision ? collision->GetTargetClipSpeed() : contracts::ICameraCollision::kDefaultTargetClipSpeed;
  float returnTarget = collision ? collision->GetReturnTargetSpeed() : contracts::ICameraCollision::kDefaultReturnTargetSpeed;
  s.currCollisionTargetDist =
      Mathf::SmoothDamp(s.currCollisionTargetDist, s.collisionTargetDist, s.collisionTargetVelocity,
                        s.currCollisionTargetDist > s.collisionTargetDist ? targetClip : returnTarget, dt);
}

}  // namespace Game::Character::Follow
