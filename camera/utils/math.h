#pragma once
// Angle and vector helpers of the camera code. Angles in radians; heading 0 along +z, positive
// towards +x.
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace Game::Character::Utils {

class Math {
 public:
  // Heading atan2(x, z) and elevation atan2(y, |xz|) of a direction.
  static void ToSpherical(engine::Vector3 dir, float& rotX, float& rotZ);
  // The unit direction of a heading and an elevation (the inverse of ToSpherical).
  static void ToCartesian(float rotX, float rotZ, engine::Vector3& dir);
  // (x, 0, z) normalised; the zero vector when its length is not above 0.00001.
  static engine::Vector3 VectorXZ(engine::Vector3 v);
  // Looks along q's forward direction with the world's up as up (the roll removed).
  static void CorrectRotationUp(engine::Quaternion& q);
};

}  // namespace Game::Character::Utils
