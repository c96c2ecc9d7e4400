/*
 * Turns engine time into positions along fixed rows of one shared noise object, so successive
 * calls follow a continuous curve.
 */
#include "camera/effects/smooth_random.h"

#include "engine/scene/time.h"

namespace Game::Character::CameraEffects {

FractalNoise& SmoothRandom::Get() {
  // Built on the first call and kept, so all callers read the same tables.
  static FractalNoise noise(1.27f, 2.04f, 8.36f);
  return noise;
}

float SmoothRandom::Get(float speed) {
  float t = engine::Time::time() * 0.01f * speed;
  return Get().HybridMultifractal(t * 0.01f, 15.7f, 0.65f);
}

engine::Vector3 SmoothRandom::GetVector3(float speed) {
  float t = engine::Time::time() * 0.01f * speed;
  // Different second coordinates give the three components separate curves at the same t.
  FractalNoise& n = Get();
  return {n.HybridMultifractal(t, 15.73f, 0), n.HybridMultifractal(t, 63.94f, 0), n.HybridMultifractal(t, 0.2f, 0)};
}

}  // namespace Game::Character::CameraEffects
