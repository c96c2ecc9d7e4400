#pragma once
// The locomotion controller of a humanoid body (the parts its body uses so far).
#include "character/surface_sensor.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class AnimationController : public engine::Behaviour {
 public:
  engine::Handle<::SurfaceSensor> SurfaceSensor;
  float forwardAmount = 0;
  float strafeAmount = 0;
  float turnAmount = 0;
  int resets = 0;

  void Awake() override {
    if (!SurfaceSensor) SurfaceSensor = gameObject()->GetComponentInChildren<::SurfaceSensor>(true);
  }
  float GetForwardAmount() const { return forwardAmount; }
  float GetStrafeAmount() const { return strafeAmount; }
  // Back to standing still on the ground.
  void Reset() {
    forwardAmount = strafeAmount = turnAmount = 0;
    if (::SurfaceSensor* s = SurfaceSensor.get()) s->AboveGround(true);
    ++resets;
  }
};
