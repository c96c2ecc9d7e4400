#pragma once
// Colour gradients over [0, 1]: colour keys and alpha keys, evaluated separately.
#include <vector>

#include "engine/math/color.h"

namespace engine {

struct GradientColorKey {
  Color color;  // its alpha is not used
  float time = 0;
  constexpr GradientColorKey() = default;
  constexpr GradientColorKey(Color c, float t) : color(c), time(t) {}
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
  constexpr GradientAlphaKey() = default;
  constexpr GradientAlphaKey(float a, float t) : alpha(a), time(t) {}
};

// Blend interpolates between neighbouring keys; Fixed gives the value of the first key whose
// time is greater than the evaluated time (the last key past the end).
enum class GradientMode { Blend, Fixed };

class Gradient {
 public:
  // White and opaque from 0 to 1.
  Gradient();
  // Keys are sorted by time, times clamped to [0, 1]. No colour keys reads white, no alpha keys 1.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  // time is clamped to [0, 1].
  Color Evaluate(float time) const;

  GradientMode mode = GradientMode::Blend;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
