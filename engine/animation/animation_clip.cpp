/*
 * Builds animation clips, keeping their length positive and finite so that it can be divided by,
 * and their events in time order.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length, bool loop) {
  auto c = std::make_shared<AnimationClip>();
  c->set_name(std::move(name));
  c->set_length(length);
  c->loop_ = loop;
  return c;
}

void AnimationClip::set_length(float seconds) {
  length_ = std::isfinite(seconds) && seconds > 0 ? seconds : 1.0f / 60.0f;
}

void AnimationClip::AddEvent(AnimationEvent e) {
  // upper_bound lands after equal times, so two events at 0.5 stay in the order they were added.
  auto at = std::upper_bound(events_.begin(), events_.end(), e.normalizedTime,
                             [](float t, const AnimationEvent& x) { return t < x.normalizedTime; });
  events_.insert(at, std::move(e));
}

}  // namespace engine
