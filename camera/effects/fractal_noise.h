/*
 * Keeps the sum settings and one set of gradient tables in an object, so the const sums can be
 * called repeatedly without changing it.
 */
#pragma once
// Multifractal sums of gradient noise over octaves.
#include <vector>

#include "camera/effects/perlin.h"

namespace Game::Character::CameraEffects {

class FractalNoise {
 public:
  FractalNoise(float inH, float inLacunarity, float inOctaves);
  float HybridMultifractal(float x, float y, float offset) const;
  float RidgedMultifractal(float x, float y, float offset, float gain) const;
  float BrownianMotion(float x, float y) const;

 private:
  float H, lacunarity, octaves;
  std::vector<float> exponents;
  // Filled at construction, so two objects with equal settings can still give different values.
  Perlin noise;
};

}  // namespace Game::Character::CameraEffects
