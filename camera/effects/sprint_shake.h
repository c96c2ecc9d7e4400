/*
 * Declares a camera effect whose private state lasts between updates and is partly reset on play.
 */
#pragma once
// Looping shake while sprinting.
#include "camera/effects/camera_effect.h"
#include "engine/math/vector3.h"

namespace Game::Character::CameraEffects {

class SprintShake : public CameraEffect {
 public:
  float Size = 1;
  float Speed = 10;

  // Clears diff alone; size keeps its earlier value.
  void OnPlay() override { diff = engine::Vector3(); }
  void OnUpdate() override;

 private:
  engine::Vector3 diff;
  float size = 0;
};

}  // namespace Game::Character::CameraEffects
