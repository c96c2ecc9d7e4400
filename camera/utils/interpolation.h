#pragma once
// Blend curves between two values (floats, 2-vectors, 3-vectors, per component), all written
// (1 - s) a + s b for a blend factor s of t.
#include <cmath>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace Game::Character::Utils {

class Interpolation {
 public:
  // s = t.
  template <typename T>
  static T Lerp(T a, T b, float t) {
    return Blend(a, b, t);
  }
  // s = 3t^2 - 2t^3 (smoothstep).
  template <typename T>
  static T LerpS(T a, T b, float t) {
    return Blend(a, b, t * t * (3.0f - 2.0f * t));
  }
  // s = t + t^2 - t^3 (fast start, soft end).
  template <typename T>
  static T LerpS2(T a, T b, float t) {
    return Blend(a, b, t + t * t - t * t * t);
  }
  // s = 1 - t - t^2 + t^3: from b at t = 0 to a at t = 1 (LerpS2 with the ends swapped).
  template <typename T>
  static T LerpS3(T a, T b, float t) {
    return Blend(a, b, 1.0f - t - t * t + t * t * t);
  }
  // s = t^n.
  template <typename T>
  static T LerpExpN(T a, T b, float t, float n) {
    return Blend(a, b, std::pow(t, n));
  }

 private:
  template <typename T>
  static T Blend(T a, T b, float s) {
    return a * (1.0f - s) + b * s;
  }
};

}  // namespace Game::Character::Utils
