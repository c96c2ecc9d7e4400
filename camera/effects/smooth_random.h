#pragma once
// Smoothly varying random values from one shared fractal noise.
#include "camera/effects/fractal_noise.h"
#include "engine/math/vector3.h"

namespace Game::Character::CameraEffects {

class SmoothRandom {
 public:
  static FractalNoise& Get();
  static float Get(float speed);
  static engine::Vector3 GetVector3(float speed);
};

}  // namespace Game::Character::CameraEffects
