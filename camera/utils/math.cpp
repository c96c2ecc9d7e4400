/*
 * Converts between directions and heading and elevation angles, and levels vectors and rotations.
 */
#include "camera/utils/math.h"

#include <cmath>

namespace Game::Character::Utils {

// The length of dir does not matter: (2, 0, 0) gives a heading of pi/2 and an elevation of 0. The
// flat length is never negative, so elevation stays within -pi/2 and pi/2.
void Math::ToSpherical(engine::Vector3 dir, float& rotX, float& rotZ) {
  rotX = std::atan2(dir.x, dir.z);
  rotZ = std::atan2(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z));
}

void Math::ToCartesian(float rotX, float rotZ, engine::Vector3& dir) {
  dir = engine::Vector3(std::sin(rotX) * std::cos(rotZ), std::sin(rotZ), std::cos(rotX) * std::cos(rotZ));
}

engine::Vector3 Math::VectorXZ(engine::Vector3 v) {
  engine::Vector3 flat(v.x, 0.0f, v.z);
  float length = flat.magnitude();
  return length > 0.00001f ? flat / length : engine::Vector3::zero();
}

void Math::CorrectRotationUp(engine::Quaternion& q) {
  q = engine::Quaternion::LookRotation(q * engine::Vector3::forward(), engine::Vector3::up());
}

}  // namespace Game::Character::Utils
