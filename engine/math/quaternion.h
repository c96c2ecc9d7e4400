#pragma once
#include "engine/math/vector3.h"

namespace engine {

// Rotation quaternion. Euler angles are degrees applied z, then x, then y.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  static Quaternion AngleAxis(float angleDeg, Vector3 axis);
  void ToAngleAxis(float& angleDeg, Vector3& axis) const;
  // Zero forward gives identity.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  static Quaternion Inverse(Quaternion q);
  static Quaternion Normalize(Quaternion q);
  Quaternion normalized() const { return Normalize(*this); }
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle in degrees between two rotations.
  static float Angle(Quaternion a, Quaternion b);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

  Quaternion operator*(Quaternion r) const {
    return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
            w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
  }
  Vector3 operator*(Vector3 v) const;
  // Equal when they describe (almost) the same rotation; q and -q are the same rotation.
  bool operator==(Quaternion o) const { return std::fabs(Dot(*this, o)) > 0.999999f; }
  bool operator!=(Quaternion o) const { return !(*this == o); }
};

}  // namespace engine
