/*
 * Turns a 128-bit state into random bits and shapes them into numbers, points and rotations.
 * InitState spreads a 32-bit seed over the state, NextUInt advances it, and the other generators
 * draw through NextUInt, directly or via value(). The order of draws is part of the behaviour:
 * reordering or adding one changes what a given seed produces from there on.
 */
#include "engine/math/random.h"

#include <random>

namespace engine {
namespace {
// k must lie in 1 to 31, as shifting a 32-bit value by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Advances x as well as returning a mix of it, so successive calls differ.
uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr float kTwoPi = 2.0f * Mathf::PI;
}  // namespace

void RandomSource::InitState(uint32_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix64(x), b = SplitMix64(x);
  state_.s[0] = static_cast<uint32_t>(a);
  state_.s[1] = static_cast<uint32_t>(a >> 32);
  state_.s[2] = static_cast<uint32_t>(b);
  state_.s[3] = static_cast<uint32_t>(b >> 32);
  // An all-zero state would map to itself and yield only zeros.
  if ((state_.s[0] | state_.s[1] | state_.s[2] | state_.s[3]) == 0) state_.s[0] = 1;
}

uint32_t RandomSource::NextUInt() {
  uint32_t* s = state_.s;
  if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;  // an all-zero state set from outside
  uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
  uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

float RandomSource::value() {
  // 23 bits over 2^23 - 1 steps: 0 and 1 both reachable.
  return static_cast<float>(NextUInt() >> 9) / 8388607.0f;
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
  // Equal bounds return without taking a draw.
  if (minInclusive == maxExclusive) return minInclusive;
  bool up = minInclusive < maxExclusive;
  // Widened to 64 bits because the distance between two ints can exceed the int range.
  uint64_t span = up ? static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive)
                     : static_cast<uint64_t>(static_cast<int64_t>(minInclusive) - maxExclusive);
  // Multiply-shift with rejection of the few low products that would bias it (span < 2^32).
  uint32_t span32 = static_cast<uint32_t>(span);
  // The high half of the product is the offset. For Range(0, 10), a draw of 0xC0000000 gives 7.5 *
  // 2^32, so the offset is 7; Range(10, 0) would count down to 3.
  uint64_t m = static_cast<uint64_t>(NextUInt()) * span32;
  if (static_cast<uint32_t>(m) < span32) {
    // This is 2^32 mod span, 6 for a span of 10. It is computed only when the low half could fall
    // under it, which saves the division otherwise.
    uint32_t threshold = (0u - span32) % span32;
    while (static_cast<uint32_t>(m) < threshold) m = static_cast<uint64_t>(NextUInt()) * span32;
  }
  uint64_t offset = m >> 32;
  int64_t r = up ? static_cast<int64_t>(minInclusive) + static_cast<int64_t>(offset)
                 : static_cast<int64_t>(minInclusive) - static_cast<int64_t>(offset);
  return static_cast<int>(r);
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
  float t = value();
  float r = minInclusive + (maxInclusive - minInclusive) * t;
  // Keep float rounding from stepping past either end.
  float lo = Mathf::Min(minInclusive, maxInclusive), hi = Mathf::Max(minInclusive, maxInclusive);
  return Mathf::Clamp(r, lo, hi);
}

Vector2 RandomSource::insideUnitCircle() {
  float angle = value() * kTwoPi;
  // Area grows with the square of the radius; without the root, points would crowd the centre.
  float radius = std::sqrt(value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 RandomSource::onUnitSphere() {
  // Equal slices of height cover equal areas of the sphere, so a uniform z is enough.
  float z = value() * 2.0f - 1.0f;
  float angle = value() * kTwoPi;
  float ring = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
  return {ring * std::cos(angle), ring * std::sin(angle), z};
}

Vector3 RandomSource::insideUnitSphere() {
  Vector3 dir = onUnitSphere();
  // Volume grows with the cube of the radius, hence the cube root.
  return dir * std::cbrt(value());
}

Quaternion RandomSource::rotation() {
  float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f), z = Range(-1.0f, 1.0f), w = Range(-1.0f, 1.0f);
  return Quaternion::Normalize({x, y, z, w});
}

Quaternion RandomSource::rotationUniform() {
  float u1 = value(), u2 = value() * kTwoPi, u3 = value() * kTwoPi;
  float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return Quaternion::Normalize({a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

// Built and seeded on first use; a later InitState replaces that seed's state.
RandomSource& Random::Source() {
  static RandomSource source(std::random_device{}());
  return source;
}

}  // namespace engine
