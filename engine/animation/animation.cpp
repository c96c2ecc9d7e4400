/*
 * Plays named clips by keeping one state record per clip name, each with its own clock and enabled
 * flag. Play turns one state on and the others off. OnEnable puts the player on the world's
 * AnimationModule, whose frame pass calls Step to move the clocks of enabled states until
 * OnDisable takes it off again. No pose is written here: what changes over time is clocks and
 * flags.
 */
#include "engine/animation/animation.h"

#include "engine/animation/animation_module.h"
#include "engine/base/log.h"

namespace engine {

Animation::Animation(const Animation& o)
    : Behaviour(o), clip_(o.clip_), playAutomatically_(o.playAutomatically_), wrapMode_(o.wrapMode_) {
  // The copy builds its own states. Time and enabled are left at their defaults, so it starts
  // stopped at 0 even when the source is playing.
  for (const auto& s : o.states_) {
    auto c = std::make_unique<AnimationState>();
    c->name_ = s->name_;
    c->clip_ = s->clip_;
    c->speed_ = s->speed_;
    c->wrapMode_ = s->wrapMode_;
    c->weight_ = s->weight_;
    states_.push_back(std::move(c));
  }
}

Animation::~Animation() = default;

void Animation::set_clip(std::shared_ptr<AnimationClip> c) {
  clip_ = std::move(c);
  // Play() finds the default clip by name, so it needs a state. One already under that name is
  // kept with the clip it has.
  if (clip_ && !GetState(clip_->name())) AddClip(clip_, clip_->name());
}

void Animation::AddClip(std::shared_ptr<AnimationClip> c, std::string newName) {
  if (!c) {
    Log::Error("Animation.AddClip: the clip is null", this);
    return;
  }
  if (AnimationState* s = GetState(newName)) {
    // Replacing a clip keeps the state object, so pointers from GetState stay valid and speed,
    // wrap mode and enabled flag survive; only the clock restarts.
    s->clip_ = std::move(c);
    s->time_ = 0;
    return;
  }
  auto s = std::make_unique<AnimationState>();
  s->name_ = std::move(newName);
  s->clip_ = std::move(c);
  states_.push_back(std::move(s));
}

void Animation::RemoveClip(std::string_view name) {
  for (auto it = states_.begin(); it != states_.end(); ++it)
    if ((*it)->name_ == name) {
      states_.erase(it);
      return;
    }
}

AnimationClip* Animation::GetClip(std::string_view name) const {
  for (const auto& s : states_)
    if (s->name_ == name) return s->clip_.get();
  return nullptr;
}

AnimationState* Animation::GetState(std::string_view name) {
  for (const auto& s : states_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

bool Animation::isPlaying() const {
  for (const auto& s : states_)
    if (s->enabled_) return true;
  return false;
}

bool Animation::IsPlaying(std::string_view name) const {
  for (const auto& s : states_)
    if (s->name_ == name) return s->enabled_;
  return false;
}

bool Animation::Play() {
  if (!clip_) return false;
  return Play(clip_->name());
}

bool Animation::Play(std::string_view name) {
  AnimationState* target = GetState(name);
  if (!target) {
    Log::Warning("Animation.Play: no clip named \"" + std::string(name) + "\"", this);
    return false;
  }
  for (auto& s : states_)
    if (s.get() != target) {
      s->enabled_ = false;
      s->time_ = 0;
    }
  // A state that is already playing keeps its time, so calling Play every frame does not hold it
  // at the start.
  if (!target->enabled_) target->time_ = 0;
  target->enabled_ = true;
  return true;
}

void Animation::Stop() {
  for (auto& s : states_) {
    s->enabled_ = false;
    s->time_ = 0;
  }
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = GetState(name)) {
    s->enabled_ = false;
    s->time_ = 0;
  }
}

void Animation::Rewind() {
  for (auto& s : states_) s->time_ = 0;
}

void Animation::Rewind(std::string_view name) {
  if (AnimationState* s = GetState(name)) s->time_ = 0;
}

void Animation::OnEnable() {
  World::Current().Module<AnimationModule>().Add(this);
  if (playAutomatically_ && clip_) Play();
}

void Animation::OnDisable() {
  if (auto* m = World::Current().FindModule<AnimationModule>()) m->Remove(this);
}

WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
  // The state's own mode wins, then the player's, then the clip's, and last the clip's loop flag.
  WrapMode m = s.wrapMode_ != WrapMode::Default ? s.wrapMode_ : wrapMode_;
  if (m == WrapMode::Default && s.clip_) m = s.clip_->wrapMode();
  if (m == WrapMode::Default) m = s.clip_ && s.clip_->isLooping() ? WrapMode::Loop : WrapMode::Once;
  return m;
}

void Animation::Step(float dt) {
  for (auto& s : states_) {
    if (!s->enabled_) continue;
    // Time is not wrapped: a looping 2 s clip reads 5 after five seconds at speed 1.
    s->time_ += dt * s->speed_;
    // Once: the clip stops at its end and rewinds; the other modes keep playing.
    if (EffectiveWrap(*s) == WrapMode::Once && s->time_ >= s->length()) {
      s->enabled_ = false;
      s->time_ = 0;
    }
  }
}

}  // namespace engine
