#pragma once
// A vertical bounce that starts at Distance and dies out.
#include "camera/effects/camera_effect.h"
#include "camera/effects/spring.h"

namespace Game::Character::CameraEffects {

class Stomp : public CameraEffect {
 public:
  float Mass = 0, Distance = 0, Strength = 0, Damping = 0;

  void OnPlay() override { spring.Setup(Mass, Distance, Strength, Damping); }
  void OnUpdate() override;

 private:
  Spring spring;
};

}  // namespace Game::Character::CameraEffects
