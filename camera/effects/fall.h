#pragma once
// A dip on landing, deeper with the landing speed, at most 2 units.
#include "camera/effects/camera_effect.h"
#include "camera/effects/spring.h"

namespace Game::Character::CameraEffects {

class Fall : public CameraEffect {
 public:
  float Mass = 0, Distance = 0, Strength = 0, Damping = 0, Force = 0;
  int ForceFrames = 0;
  float ImpactVelocity = 0;

  void Init() override;
  void OnPlay() override;
  void OnUpdate() override;
  float distanceMax() const { return DistanceMax; }

 private:
  Spring spring;
  int frameCounter = 0;
  float DistanceMax = 0;
};

}  // namespace Game::Character::CameraEffects
