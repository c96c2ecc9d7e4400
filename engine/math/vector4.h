/*
 * Float four-vector arithmetic passed by value, with the length, division and equality built on
 * one squared-length sum. It converts implicitly from Vector3, filling w with 0 unless given,
 * while the way back is explicit because it drops w.
 */
#pragma once
#include "engine/math/vector3.h"

namespace engine {

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(Vector3 v, float w_ = 0) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr explicit operator Vector3() const { return {x, y, z}; }

  // Indices outside 0..2 all reach w; nothing is range-checked.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector4 normalized() const {
    float m = magnitude();
    // Lengths up to 1e-5 give the zero vector, so the division never sees a zero length.
    return m > 1e-5f ? *this / m : Vector4();
  }
  static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static Vector4 Lerp(Vector4 a, Vector4 b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
  }
  Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  Vector4 operator-() const { return {-x, -y, -z, -w}; }
  Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
  // Equal means closer than about 1e-5, so equality is not transitive.
  bool operator==(Vector4 o) const { return (*this - o).sqrMagnitude() < 9.99999944e-11f; }
  bool operator!=(Vector4 o) const { return !(*this == o); }
};
inline Vector4 operator*(float s, Vector4 v) { return v * s; }

}  // namespace engine
