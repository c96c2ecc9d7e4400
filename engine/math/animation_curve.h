#pragma once
// Curves of float values over time, as designers author them.
#include <initializer_list>
#include <vector>

#include "engine/math/mathf.h"

namespace engine {

// A point of a curve with the slopes (value per time) arriving at it and leaving it.
// An infinite slope holds the left key's value until the next key (a step).
struct Keyframe {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
  constexpr Keyframe() = default;
  constexpr Keyframe(float t, float v) : time(t), value(v) {}
  constexpr Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
  bool operator==(const Keyframe&) const = default;
};

// Outside the keys: Once and Clamp hold the end key's value, Loop repeats the keyed range,
// PingPong runs it forward and back.
enum class WrapMode { Once, Clamp, Loop, PingPong };

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys);
  AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

  // Straight line between two keys.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Flat at both ends, s-shaped between.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // Cubic Hermite between neighbouring keys; 0 without keys, the key's value with one key.
  float Evaluate(float time) const;
  float operator()(float time) const { return Evaluate(time); }

  // Inserts a key in time order and returns its index; -1 (and nothing added) when a key
  // already has that time. AddKey(time, value) gives the key flat tangents.
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  int AddKey(const Keyframe& key);
  // Replaces key index by key and returns its new index; when another key already has key.time,
  // the replaced key keeps its old time. -1 for an invalid index.
  int MoveKey(int index, Keyframe key);
  // An invalid index is ignored.
  void RemoveKey(int index);

  const std::vector<Keyframe>& keys() const { return keys_; }
  void set_keys(std::vector<Keyframe> keys);
  int length() const { return static_cast<int>(keys_.size()); }
  const Keyframe& operator[](int index) const { return keys_[static_cast<size_t>(index)]; }

  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
