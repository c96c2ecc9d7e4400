/*
 * Holds raw pointers to the enabled animators and clip players and steps both lists once per
 * frame, animators first. Removal only nulls a slot, so a callback may disable a component in
 * mid-pass without shifting the others; the gaps are closed after the pass.
 */
#include "engine/animation/animation_module.h"

#include <algorithm>

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/scene/time.h"

namespace engine {

void AnimationModule::Add(Animator* a) {
  if (!a || a->moduleIndex_ >= 0) return;
  // The index finds the slot without a search and marks membership: -1 means not listed.
  a->moduleIndex_ = static_cast<int>(animators_.size());
  animators_.push_back(a);
  ++liveAnimators_;
}

void AnimationModule::Remove(Animator* a) {
  if (!a || a->moduleIndex_ < 0) return;
  animators_[a->moduleIndex_] = nullptr;
  a->moduleIndex_ = -1;
  --liveAnimators_;
  dirty_ = true;
}

void AnimationModule::Add(Animation* a) {
  if (a && std::find(players_.begin(), players_.end(), a) == players_.end()) players_.push_back(a);
}

void AnimationModule::Remove(Animation* a) {
  auto it = std::find(players_.begin(), players_.end(), a);
  if (it == players_.end()) return;
  *it = nullptr;
  dirty_ = true;
}

void AnimationModule::OnAnimate() {
  float dt = Time::deltaTime();
  ++iterating_;
  // The count is taken first, so entries added by callbacks wait for the next frame.
  size_t n = animators_.size();
  for (size_t i = 0; i < n; ++i) {
    Animator* a = animators_[i];
    if (a) World::Guard(a, [&] { a->Step(dt); });
  }
  n = players_.size();
  for (size_t i = 0; i < n; ++i) {
    Animation* p = players_[i];
    if (p) World::Guard(p, [&] { p->Step(dt); });
  }
  --iterating_;
  if (dirty_ && iterating_ == 0) {
    dirty_ = false;
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
    // Closing gaps moves animators; with a stale index, Remove would null another animator's slot.
    for (size_t i = 0; i < animators_.size(); ++i) animators_[i]->moduleIndex_ = static_cast<int>(i);
    players_.erase(std::remove(players_.begin(), players_.end(), nullptr), players_.end());
  }
}

}  // namespace engine
