#pragma once
// Steps the enabled animators and legacy clip players once per frame, in the animation phase.
#include <vector>

#include "engine/scene/world.h"

namespace engine {

class Animator;
class Animation;

class AnimationModule final : public WorldModule {
 public:
  ModuleOrder order() const override { return ModuleOrder::Animation; }
  void OnAnimate() override;

  void Add(Animator* a);
  void Remove(Animator* a);
  void Add(Animation* a);
  void Remove(Animation* a);
  int animatorCount() const { return liveAnimators_; }

 private:
  std::vector<Animator*> animators_;
  std::vector<Animation*> players_;
  int liveAnimators_ = 0;
  bool dirty_ = false;
  int iterating_ = 0;
};

}  // namespace engine
