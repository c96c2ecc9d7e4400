#pragma once
// A blast: a spring push away from the blast point with a rotating shake.
#include "camera/effects/camera_effect.h"
#include "camera/effects/spring.h"
#include "engine/math/vector3.h"

namespace Game::Character::CameraEffects {

class ExplosionCFX : public CameraEffect {
 public:
  float Mass = 0, Distance = 0, Strength = 0, Damping = 0;
  engine::Vector3 position;
  float Size = 1;
  float Speed = 10;

  void OnPlay() override;
  void OnUpdate() override;

 private:
  float size = 0;
  Spring posSpring;
  engine::Vector3 v0, diff;
};

}  // namespace Game::Character::CameraEffects
