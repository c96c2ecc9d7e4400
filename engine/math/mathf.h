#pragma once
// Scalar helpers with the game's conventions (32-bit floats, degrees for angles).
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  static constexpr float Epsilon = 1.401298e-45f;  // smallest positive subnormal
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

  static float Abs(float v) { return std::fabs(v); }
  static int Abs(int v) { return v < 0 ? -v : v; }
  static float Min(float a, float b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static int Min(int a, int b) { return a < b ? a : b; }
  static int Max(int a, int b) { return a > b ? a : b; }
  static float Sqrt(float v) { return std::sqrt(v); }
  static float Pow(float a, float b) { return std::pow(a, b); }
  static float Exp(float v) { return std::exp(v); }
  static float Log(float v) { return std::log(v); }
  static float Sin(float v) { return std::sin(v); }
  static float Cos(float v) { return std::cos(v); }
  static float Tan(float v) { return std::tan(v); }
  static float Asin(float v) { return std::asin(v); }
  static float Acos(float v) { return std::acos(v); }
  static float Atan(float v) { return std::atan(v); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Floor(float v) { return std::floor(v); }
  static float Ceil(float v) { return std::ceil(v); }
  // The ...ToInt helpers saturate at the int range; NaN gives 0.
  static int FloorToInt(float v) { return ToIntSaturated(std::floor(v)); }
  static int CeilToInt(float v) { return ToIntSaturated(std::ceil(v)); }
  // Rounds half to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
  static float Round(float v) { return std::nearbyint(v); }
  static int RoundToInt(float v) { return ToIntSaturated(std::nearbyint(v)); }
  // Rounds to a number of decimal places, half to even on the value scaled in double
  // (0.25 -> 0.2, 0.75 -> 0.8; 0.35f lies below 0.35 and gives 0.3). digits outside 0..15
  // leave v as it is.
  static float Round(float v, int digits) {
    if (digits < 0 || digits > 15) return v;
    double p = std::pow(10.0, digits);
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * p) / p);
  }
  // 1 for zero and positive values, -1 for negative ones.
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  static float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
  }
  static float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
  }
  // Wraps t into [0, length] (length itself only through float rounding of tiny negatives).
  static float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
  }
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
  }
  // Shortest signed difference between two angles in degrees, in (-180, 180].
  static float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
  }
  static float LerpAngle(float a, float b, float t) {
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return a + d * Clamp01(t);
  }
  static float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(current, current + d, maxDelta);
  }
  static float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
  static bool Approximately(float a, float b) {
    return std::fabs(b - a) <
           Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
  }
  static bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

  // Critically damped smoothing toward target; velocity is kept by the caller.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                          float deltaTime, float maxSpeed = Infinity);
  static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                               float deltaTime, float maxSpeed = Infinity);

 private:
  // Integral float value to int, saturating; NaN gives 0.
  static int ToIntSaturated(float v) {
    if (std::isnan(v)) return 0;
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
  }
};

}  // namespace engine
