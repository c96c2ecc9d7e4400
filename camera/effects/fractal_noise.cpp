/*
 * Sums octaves of one noise function into fractal values in three ways. The constructor works out
 * a weight per octave once, and the three methods read those weights while scaling x and y by
 * lacunarity from octave to octave. Two of them also blend in the fractional part of octaves;
 * RidgedMultifractal uses whole octaves only.
 */
#include "camera/effects/fractal_noise.h"

#include <algorithm>
#include <cmath>

namespace Game::Character::CameraEffects {

FractalNoise::FractalNoise(float inH, float inLacunarity, float inOctaves)
    : H(inH), lacunarity(inLacunarity), octaves(inOctaves) {
  float frequency = 1;
  // Stores one weight more than the whole octaves, since the fractional term reads index
  // int(octaves): 4.5 gives five weights, 0 to 4, and the last term is scaled by 0.5.
  for (int i = 0; i <= static_cast<int>(octaves); ++i) {
    exponents.push_back(std::pow(frequency, -H));
    frequency *= lacunarity;
  }
}

float FractalNoise::HybridMultifractal(float x, float y, float offset) const {
  float result = (noise.Noise(x, y) + offset) * exponents[0];
  float weight = result;
  x *= lacunarity;
  y *= lacunarity;
  int i = 1;
  for (; i < static_cast<int>(octaves); ++i) {
    weight = std::min(weight, 1.0f);
    float signal = (noise.Noise(x, y) + offset) * exponents[static_cast<size_t>(i)];
    result += weight * signal;
    weight *= signal;
    x *= lacunarity;
    y *= lacunarity;
  }
  float remainder = octaves - static_cast<float>(static_cast<int>(octaves));
  result += remainder * noise.Noise(x, y) * exponents[static_cast<size_t>(i)];
  return result;
}

float FractalNoise::RidgedMultifractal(float x, float y, float offset, float gain) const {
  float signal = offset - std::fabs(noise.Noise(x, y));
  signal *= signal;
  float result = signal;
  for (int i = 1; i < static_cast<int>(octaves); ++i) {
    x *= lacunarity;
    y *= lacunarity;
    // The previous octave's signal sets this weight, so fine detail gathers where the coarser
    // octave was strong.
    float weight = std::clamp(signal * gain, 0.0f, 1.0f);
    signal = offset - std::fabs(noise.Noise(x, y));
    signal *= signal * weight;
    result += signal * exponents[static_cast<size_t>(i)];
  }
  return result;
}

float FractalNoise::BrownianMotion(float x, float y) const {
  float value = 0;
  int i = 0;
  for (; i < static_cast<int>(octaves); ++i) {
    value += noise.Noise(x, y) * exponents[static_cast<size_t>(i)];
    x *= lacunarity;
    y *= lacunarity;
  }
  float remainder = octaves - static_cast<float>(static_cast<int>(octaves));
  value += remainder * noise.Noise(x, y) * exponents[static_cast<size_t>(i)];
  return value;
}

}  // namespace Game::Character::CameraEffects
