#pragma once
// Classic gradient noise in one, two and three dimensions, tables filled from an unseeded generator.
#include <array>

namespace Game::Character::CameraEffects {

class Perlin {
 public:
  static constexpr int B = 256;
  static constexpr int BM = 255;
  static constexpr int N = 4096;

  Perlin();
  float Noise(float x) const;
  float Noise(float x, float y) const;
  float Noise(float x, float y, float z) const;

 private:
  std::array<int, B + B + 2> p{};
  std::array<float, B + B + 2> g1{};
  std::array<std::array<float, 2>, B + B + 2> g2{};
  std::array<std::array<float, 3>, B + B + 2> g3{};
};

}  // namespace Game::Character::CameraEffects
