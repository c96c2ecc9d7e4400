#pragma once
// Gliding of the movement controller: a fall that turns into a steerable glide, with the camera in
// its fly mode, once the ground is far enough below.
#include "character/ray_hit_comparer.h"

class AnimationController;

namespace character {

class GlideStage {
 public:
  explicit GlideStage(AnimationController& body) : body_(body) {}
  // A copy for another body takes the settings, not the step state.
  GlideStage(AnimationController& body, const GlideStage& o);
  GlideStage(const GlideStage&) = delete;
  GlideStage& operator=(const GlideStage&) = delete;

  // The player's air step: a fall faster than fallToGlideSpeed with enough height glides.
  void FollowFall(float verticalSpeed);
  void SetGliding(bool on);
  bool EnoughHeightForGlide();
  bool IsGliding() const { return isGliding_; }

  // Settings.
  float fallToGlideSpeed = 10;
  float MinHeightForGlide = 5;
  float superheroAirSpeed = 5;
  float superheroFastAirSpeed = 10;
  float maxGlideAngle = 45;

 private:
  AnimationController& body_;
  animation_controller_detail::RayHitComparer rayHitComparer_;
  bool isGliding_ = false;
};

}  // namespace character
