/*
 * Advances float tweens kept in a list on the current world and passes their eased values to
 * setter callbacks. The factory functions build a shared state, append it to that list and return
 * a handle to the same state, so a handle can still be queried after the list has dropped the
 * tween. Once a frame OnAnimate takes each running state through target check, delay, start value,
 * eased value, update callback and finish. Killing just clears the active flag, after applying the
 * end value if asked, and the sweep at the end of OnAnimate removes the entry.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

float EaseValue(Ease ease, float t) {
  // Values past either end land exactly on 0 or 1, which the equality tests in the Expo and
  // Elastic cases rely on.
  t = Mathf::Clamp01(t);
  constexpr float pi = Mathf::PI;
  // c1 sizes the overshoot of the Back curves, about 10% of the range, and c2 enlarges it for the
  // two-sided curve.
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  // These set the elastic wave length: with c4 the sine repeats every 0.3 of t, with c5 every
  // 0.225.
  constexpr float c4 = 2 * pi / 3, c5 = 2 * pi / 4.5f;
  // Four parabolas of equal steepness that meet at height 1, with low points at 0, 0.75, 0.9375
  // and 0.984375. For x = 0.5 the second applies: x becomes about -0.04545, giving 0.0156 + 0.75 =
  // 0.7656.
  auto outBounce = [](float x) {
    const float n = 7.5625f, d = 2.75f;
    if (x < 1 / d) return n * x * x;
    if (x < 2 / d) {
      x -= 1.5f / d;
      return n * x * x + 0.75f;
    }
    if (x < 2.5f / d) {
      x -= 2.25f / d;
      return n * x * x + 0.9375f;
    }
    x -= 2.625f / d;
    return n * x * x + 0.984375f;
  };
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * pi / 2);
    case Ease::OutSine: return std::sin(t * pi / 2);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    // The power alone gives 2^-10, about 0.001, at t = 0, so the start is returned as an exact 0.
    case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    // Elastic and Back curves leave the 0 to 1 range on the way, so setters can receive values
    // beyond both end points.
    case Ease::InElastic:
      if (t == 0 || t == 1) return t;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    case Ease::OutElastic:
      if (t == 0 || t == 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    case Ease::InOutElastic:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    // The In curve is the Out curve turned round in both time and value; InOut plays each at half
    // size.
    case Ease::InBounce: return 1 - outBounce(1 - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
  }
  // Reached for an ease value outside the enum, which then behaves as linear.
  return t;
}

namespace detail {

struct TweenState {
  std::function<float()> getter;
  std::function<void(float)> setter;
  std::function<void()> onComplete, onUpdate;
  // Holding the life record lets the tween see that its object has gone without keeping the object
  // itself.
  std::shared_ptr<Life> target;  // null: unbound
  float from = 0, to = 0, duration = 0, delay = 0, elapsed = 0;
  Ease ease = Ease::OutQuad;
  bool unscaled = false, started = false, active = true, paused = false, complete = false;

  bool TargetGone() const { return target && !target->alive; }
  void Apply(float t) {
    // The end value is assigned directly, because from + (to - from) can round to a slightly
    // different float.
    float v = t >= 1 ? to : from + (to - from) * EaseValue(ease, t);
    setter(v);
  }
  // The flags change before the callback runs, so a Kill from inside it returns at once. The
  // callback is copied first because it may replace onComplete through a handle while it is
  // running.
  void Finish() {
    active = false;
    complete = true;
    if (onComplete) {
      auto fn = onComplete;
      World::Guard(nullptr, [&] { fn(); });
    }
  }
};

class TweenModule final : public WorldModule {
 public:
  ModuleOrder order() const override { return ModuleOrder::Tween; }
  std::vector<std::shared_ptr<TweenState>> tweens;

  void OnAnimate() override {
    float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
    size_t n = tweens.size();  // tweens added by callbacks start next frame
    for (size_t i = 0; i < n; ++i) {
      // A copied pointer, not a reference: a callback can add tweens and make the vector
      // reallocate.
      auto s = tweens[i];
      if (!s->active || s->paused) continue;
      if (s->TargetGone()) {
        s->active = false;
        continue;
      }
      float step = s->unscaled ? udt : dt;
      if (s->delay > 0) {
        s->delay -= step;
        if (s->delay > 0) continue;
        // Time left over from the delay goes into the tween: a delay of 0.1 with a step of 0.25
        // starts it 0.15 seconds in.
        step = -s->delay;
        s->delay = 0;
      }
      if (!s->started) {
        s->started = true;
        // Read after the delay, so changes made to the value while waiting are picked up. Tweens
        // without a getter keep the from they were given.
        if (s->getter) World::Guard(nullptr, [&] { s->from = s->getter(); });
      }
      s->elapsed += step;
      // A zero duration goes straight to the end on the first step and avoids the division.
      float t = s->duration > 0 ? std::min(1.0f, s->elapsed / s->duration) : 1.0f;
      World::Guard(nullptr, [&] { s->Apply(t); });
      if (s->onUpdate) World::Guard(nullptr, [&] { s->onUpdate(); });
      // The setter or the update callback may have killed the tween, in which case it must not
      // finish as well.
      if (t >= 1 && s->active) s->Finish();
    }
    // Removal waits until the loop is over so that its indices stay valid.
    std::erase_if(tweens, [](const std::shared_ptr<TweenState>& s) { return !s->active; });
  }
};

TweenModule& M() { return World::Current().Module<TweenModule>(); }

}  // namespace detail

// ---- Tween ----

Tween& Tween::SetEase(Ease ease) {
  if (s_) s_->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  // Ignored once the tween has started; a negative delay counts as none.
  if (s_ && !s_->started) s_->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (s_) s_->unscaled = ignoreTimeScale;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (s_) s_->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (s_) s_->onUpdate = std::move(fn);
  return *this;
}
// An inactive tween is left alone, so on-complete cannot run a second time. Completing skips any
// remaining delay.
void Tween::Kill(bool complete) {
  if (!s_ || !s_->active) return;
  if (complete && !s_->TargetGone()) {
    if (!s_->started && s_->getter) s_->from = s_->getter();
    s_->started = true;
    World::Guard(nullptr, [&] { s_->Apply(1); });
    s_->Finish();
  }
  s_->active = false;
}
void Tween::Pause() {
  // A paused tween is skipped before its delay and elapsed time are touched, so both resume where
  // they stopped.
  if (s_) s_->paused = true;
}
void Tween::Play() {
  if (s_) s_->paused = false;
}
// The target is checked here too, because the active flag stays set until the next step notices
// that the object has gone.
bool Tween::IsActive() const { return s_ && s_->active && !s_->TargetGone(); }
bool Tween::IsPlaying() const { return IsActive() && !s_->paused; }
bool Tween::IsComplete() const { return s_ && s_->complete; }
float Tween::Elapsed() const { return s_ ? s_->elapsed : 0.0f; }
float Tween::Duration() const { return s_ ? s_->duration : 0.0f; }

// ---- Tweens ----

namespace {
Tween Add(std::function<float()> getter, std::function<void(float)> setter, float from, float to, float duration,
          const Object* target) {
  auto s = std::make_shared<detail::TweenState>();
  s->getter = std::move(getter);
  s->setter = std::move(setter);
  s->from = from;
  s->to = to;
  // A negative duration becomes 0, which completes on the first step.
  s->duration = std::max(0.0f, duration);
  if (target) s->target = target->life();
  detail::M().tweens.push_back(s);
  return Tween(s);
}
}  // namespace

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration,
                 const Object* target) {
  if (!getter || !setter) return {};
  // The 0 is a placeholder that the getter's value replaces on the first step.
  return Add(std::move(getter), std::move(setter), 0, endValue, duration, target);
}

Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> setter, const Object* target) {
  if (!setter) return {};
  return Add(nullptr, std::move(setter), from, to, duration, target);
}

Tween Tweens::Fade(CanvasGroup* group, float endValue, float duration) {
  if (!group) return {};
  // The callbacks hold a handle, so each checks that the group still exists before using it.
  Handle<CanvasGroup> h(group);
  return Add([h] { return h ? h->alpha() : 0.0f; },
             [h](float v) {
               if (h) h->set_alpha(v);
             },
             0, endValue, duration, group);
}

Tween Tweens::Fade(Graphic* graphic, float endValue, float duration) {
  if (!graphic) return {};
  Handle<Graphic> h(graphic);
  return Add([h] { return h ? h->color().a : 0.0f; },
             [h](float v) {
               if (!h) return;
               // The colour is read afresh at each step, so changes others make to red, green and
               // blue during the fade survive.
               Color c = h->color();
               c.a = v;
               h->set_color(c);
             },
             0, endValue, duration, graphic);
}

int Tweens::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  auto* m = World::Current().FindModule<detail::TweenModule>();
  if (!m) return 0;
  int n = 0;
  // Works on a copy because on-complete callbacks may add tweens; those new ones are not killed by
  // this call.
  auto list = m->tweens;
  for (auto& s : list)
    if (s->active && s->target && s->target == target->life()) {
      Tween(s).Kill(complete);
      ++n;
    }
  return n;
}

void Tweens::KillAll(bool complete) {
  auto* m = World::Current().FindModule<detail::TweenModule>();
  if (!m) return;
  auto list = m->tweens;
  for (auto& s : list) Tween(s).Kill(complete);
}

int Tweens::ActiveCount() {
  auto* m = World::Current().FindModule<detail::TweenModule>();
  if (!m) return 0;
  int n = 0;
  // Paused and delayed tweens count as active.
  for (auto& s : m->tweens) n += s->active && !s->TargetGone();
  return n;
}

}  // namespace engine
