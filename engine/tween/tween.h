#pragma once
// Tweens: a float driven from its current value to an end value over a duration with an easing
// curve, stepped once a frame after the update hooks (scaled time unless told otherwise).
// A tween starts from the value it reads on its first step, reaches the end value exactly, then
// runs its on-complete call. A tween bound to an object stops silently when the object goes.
#include <functional>
#include <memory>

#include "engine/scene/object.h"

namespace engine {

class CanvasGroup;
class Graphic;

enum class Ease {
  Linear = 0, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc, InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce
};

// The eased fraction for t in [0, 1] (t is clamped).
float EaseValue(Ease ease, float t);

namespace detail {
struct TweenState;
}

// A handle to a tween; an empty or finished handle does nothing.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenState> s) : s_(std::move(s)) {}

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // Unscaled time: runs on while the game is paused.
  Tween& SetUpdate(bool ignoreTimeScale);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);

  // Stops the tween; with complete, first jumps to the end value and runs on-complete.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();

  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  float Elapsed() const;
  float Duration() const;
  explicit operator bool() const { return IsActive(); }

 private:
  std::shared_ptr<detail::TweenState> s_;
};

class Tweens {
 public:
  // Drives setter from getter()'s value at the first step to endValue.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration,
                  const Object* target = nullptr);
  static Tween Value(float from, float to, float duration, std::function<void(float)> setter,
                     const Object* target = nullptr);
  // A canvas group's alpha; a graphic's colour alpha.
  static Tween Fade(CanvasGroup* group, float endValue, float duration);
  static Tween Fade(Graphic* graphic, float endValue, float duration);

  // Tweens bound to target; returns how many were stopped.
  static int Kill(const Object* target, bool complete = false);
  static void KillAll(bool complete = false);
  static int ActiveCount();
};

}  // namespace engine
