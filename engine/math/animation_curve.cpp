/*
 * Evaluates and edits a curve of keyframes. Everything rests on keys_ being sorted by time:
 * set_keys sorts, while AddKey and MoveKey insert at the place a binary search finds. Evaluate
 * first folds a time outside the keyed range back into it by the wrap mode, then hands the two
 * surrounding keys to Hermite.
 */
#include "engine/math/animation_curve.h"

#include <algorithm>

namespace engine {
namespace {
bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Needs k1.time > k0.time, which the upper_bound search in Evaluate ensures. Tangents are slopes
// per time unit, so they are scaled by dt to fit s in 0..1. For Linear(0, 0, 2, 10) at time 1, m0
// = m1 = 10 and s = 0.5, giving 1.25 + 5 - 1.25 = 5.
float Hermite(const Keyframe& k0, const Keyframe& k1, float time) {
  float dt = k1.time - k0.time;
  float m0 = k0.outTangent * dt, m1 = k1.inTangent * dt;
  if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;
  float s = (time - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * k1.value +
         (s3 - s2) * m1;
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { set_keys(std::move(keys)); }

void AnimationCurve::set_keys(std::vector<Keyframe> keys) {
  // Stable, so keys sharing a time keep their given order; the curve jumps there and the last of
  // them supplies the value at that time.
  std::stable_sort(keys.begin(), keys.end(), EarlierKey);
  keys_ = std::move(keys);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  return AnimationCurve({Keyframe(t0, v), Keyframe(t1, v)});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  const Keyframe& first = keys_.front();
  const Keyframe& last = keys_.back();
  if (keys_.size() == 1 || std::isnan(time)) return first.value;
  float span = last.time - first.time;
  if (time < first.time || time > last.time) {
    WrapMode mode = time < first.time ? preWrapMode : postWrapMode;
    // A zero span would make Repeat divide by zero, and an infinite time has no place in a cycle,
    // so both hold the end value.
    if (span <= 0.0f || !std::isfinite(time) || mode == WrapMode::Once || mode == WrapMode::Clamp)
      return time < first.time ? first.value : last.value;
    // With keys from 0 to 2, time 2.5 becomes 0.5 under Loop and 1.5 under PingPong.
    time = first.time + (mode == WrapMode::Loop ? Mathf::Repeat(time - first.time, span)
                                                : Mathf::PingPong(time - first.time, span));
  }
  // The last key at or before time starts the segment.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0), EarlierKey);
  if (next == keys_.end()) return last.value;
  if (next == keys_.begin()) return first.value;
  return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  // lower_bound stops at the first key not earlier than the new one, so one comparison is enough
  // to detect a taken time.
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierKey);
  if (at != keys_.end() && at->time == key.time) return -1;
  auto inserted = keys_.insert(at, key);
  return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
  if (index < 0 || index >= length()) return -1;
  for (int i = 0; i < length(); ++i)
    if (i != index && keys_[static_cast<size_t>(i)].time == key.time) {
      key.time = keys_[static_cast<size_t>(index)].time;
      break;
    }
  // Erasing first means the returned index counts without the old key: with times 0, 1, 2, moving
  // key 0 to 1.5 returns 1.
  keys_.erase(keys_.begin() + index);
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierKey);
  auto inserted = keys_.insert(at, key);
  return static_cast<int>(inserted - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
  if (index >= 0 && index < length()) keys_.erase(keys_.begin() + index);
}

}  // namespace engine
