#pragma once
// Seedable pseudo-random numbers (xoshiro128**), and the global facade the game draws from.
#include <cstdint>

#include "engine/math/quaternion.h"

namespace engine {

// One independent stream. The same seed gives the same sequence; each helper draws a fixed number
// of values in a fixed order (given below), so replays stay in step.
class RandomSource {
 public:
  explicit RandomSource(uint32_t seed = 0) { InitState(seed); }
  void InitState(uint32_t seed);

  // Uniform 32 bits (one draw).
  uint32_t NextUInt();
  // Uniform in [0, 1], both ends included (one draw).
  float value();
  // Uniform int in [minInclusive, maxExclusive); min itself when both are equal; with
  // min > max, in (max, min] (one draw; very wide ranges rarely take another).
  int Range(int minInclusive, int maxExclusive);
  // Uniform float with both ends included (one draw via value()).
  float Range(float minInclusive, float maxInclusive);

  // Uniform in the unit disk (two draws: angle, then radius).
  Vector2 insideUnitCircle();
  // Uniform on the unit sphere (two draws: height, then angle).
  Vector3 onUnitSphere();
  // Uniform in the unit ball (three draws: onUnitSphere, then radius).
  Vector3 insideUnitSphere();
  // A random rotation, cheaper and not uniformly spread (four draws).
  Quaternion rotation();
  // A uniformly spread rotation (three draws).
  Quaternion rotationUniform();

  struct State {
    uint32_t s[4];
    bool operator==(const State&) const = default;
  };
  State state() const { return state_; }
  void set_state(const State& s) { state_ = s; }

 private:
  State state_{};
};

// The game's global source; main thread only. Seeded from the system at start-up unless
// InitState is called.
struct Random {
  static RandomSource& Source();
  static void InitState(int seed) { Source().InitState(static_cast<uint32_t>(seed)); }
  static float value() { return Source().value(); }
  static int Range(int minInclusive, int maxExclusive) { return Source().Range(minInclusive, maxExclusive); }
  static float Range(float minInclusive, float maxInclusive) {
    return Source().Range(minInclusive, maxInclusive);
  }
  static Vector2 insideUnitCircle() { return Source().insideUnitCircle(); }
  static Vector3 onUnitSphere() { return Source().onUnitSphere(); }
  static Vector3 insideUnitSphere() { return Source().insideUnitSphere(); }
  static Quaternion rotation() { return Source().rotation(); }
  static Quaternion rotationUniform() { return Source().rotationUniform(); }
  static RandomSource::State state() { return Source().state(); }
  static void set_state(const RandomSource::State& s) { Source().set_state(s); }
};

}  // namespace engine
