#pragma once
// A simple clip player for props: named clips, play one, stop, query. Steps in the animation phase
// with the scaled frame time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/scene/component.h"

namespace engine {

// The play state of one clip of an Animation.
class AnimationState {
 public:
  const std::string& name() const { return name_; }
  const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
  // Seconds since the clip started (not wrapped).
  float time() const { return time_; }
  void set_time(float t) { time_ = t; }
  float normalizedTime() const { return length() > 0 ? time_ / length() : 0.0f; }
  void set_normalizedTime(float t) { time_ = t * length(); }
  float speed() const { return speed_; }
  void set_speed(float s) { speed_ = s; }
  float length() const { return clip_ ? clip_->length() : 0.0f; }
  WrapMode wrapMode() const { return wrapMode_; }
  void set_wrapMode(WrapMode m) { wrapMode_ = m; }
  // Playing.
  bool enabled() const { return enabled_; }
  void set_enabled(bool on) { enabled_ = on; }
  float weight() const { return weight_; }
  void set_weight(float w) { weight_ = w; }

 private:
  friend class Animation;
  std::string name_;
  std::shared_ptr<AnimationClip> clip_;
  float time_ = 0, speed_ = 1, weight_ = 1;
  WrapMode wrapMode_ = WrapMode::Default;
  bool enabled_ = false;
};

class Animation : public Behaviour {
 public:
  Animation() = default;
  Animation(const Animation& o);
  ~Animation() override;

  // The default clip (played by Play() and on enable with playAutomatically); added to the list.
  const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
  void set_clip(std::shared_ptr<AnimationClip> c);
  bool playAutomatically() const { return playAutomatically_; }
  void set_playAutomatically(bool on) { playAutomatically_ = on; }
  // Default wrap for states that have none (Default: Loop for looping clips, else Once).
  WrapMode wrapMode() const { return wrapMode_; }
  void set_wrapMode(WrapMode m) { wrapMode_ = m; }

  void AddClip(std::shared_ptr<AnimationClip> c, std::string newName);
  void RemoveClip(std::string_view name);
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  AnimationClip* GetClip(std::string_view name) const;
  AnimationState* operator[](std::string_view name) { return GetState(name); }
  AnimationState* GetState(std::string_view name);

  bool isPlaying() const;
  bool IsPlaying(std::string_view name) const;
  // Plays the clip from its start and stops the others; false when there is no such clip.
  bool Play();
  bool Play(std::string_view name);
  void Stop();
  void Stop(std::string_view name);
  void Rewind();
  void Rewind(std::string_view name);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationModule;
  void Step(float dt);
  WrapMode EffectiveWrap(const AnimationState& s) const;

  std::shared_ptr<AnimationClip> clip_;
  bool playAutomatically_ = true;
  WrapMode wrapMode_ = WrapMode::Default;
  std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace engine
