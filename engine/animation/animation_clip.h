#pragma once
// Animation clips as the headless animator sees them: a length, a wrap mode, events at marked
// normalized times and the root motion the clip carries (a constant local velocity and turn rate).
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/enum_names.h"
#include "engine/math/vector3.h"
#include "engine/scene/object.h"

namespace engine {

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };
ENUM_NAMES(WrapMode, "WrapMode", {WrapMode::Default, "Default"}, {WrapMode::Once, "Once"},
           {WrapMode::Loop, "Loop"}, {WrapMode::PingPong, "PingPong"}, {WrapMode::ClampForever, "ClampForever"});

// A call to a named method (TypeBuilder::Method) of the animated object's components. arg is empty,
// an int, a float, a bool or a std::string.
struct AnimationEvent {
  float normalizedTime = 0;  // 0..1 of the clip
  std::string functionName;
  std::any arg;
};

class AnimationClip : public Object {
 public:
  // length in seconds; a non-positive or non-finite length is stored as 1/60 s.
  static std::shared_ptr<AnimationClip> Create(std::string name, float length, bool loop = false);

  float length() const { return length_; }
  void set_length(float seconds);
  float frameRate() const { return frameRate_; }
  void set_frameRate(float fps) { frameRate_ = fps > 0 ? fps : 60.0f; }
  // Looping as the animator plays it (states wrap their clip time when set).
  bool isLooping() const { return loop_; }
  void set_isLooping(bool on) { loop_ = on; }
  // Wrap mode for the legacy Animation player (Default follows isLooping).
  WrapMode wrapMode() const { return wrapMode_; }
  void set_wrapMode(WrapMode m) { wrapMode_ = m; }

  // Kept sorted by normalized time (stable for equal times).
  const std::vector<AnimationEvent>& events() const { return events_; }
  void AddEvent(AnimationEvent e);
  void ClearEvents() { events_.clear(); }

  // Root motion at speed 1: velocity in the object's local space (m/s), turn rate about up (deg/s).
  Vector3 rootVelocity() const { return rootVelocity_; }
  void set_rootVelocity(Vector3 v) { rootVelocity_ = v; }
  float rootTurnRate() const { return rootTurnRate_; }
  void set_rootTurnRate(float degPerSecond) { rootTurnRate_ = degPerSecond; }
  bool hasRootMotion() const { return rootVelocity_ != Vector3::zero() || rootTurnRate_ != 0; }

 private:
  float length_ = 1;
  float frameRate_ = 60;
  bool loop_ = false;
  WrapMode wrapMode_ = WrapMode::Default;
  std::vector<AnimationEvent> events_;
  Vector3 rootVelocity_;
  float rootTurnRate_ = 0;
};

}  // namespace engine
