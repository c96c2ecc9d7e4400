/*
 * Fills shuffled index tables and gradient tables once, then computes noise from them without
 * changing them. Setup turns a coordinate into two neighbouring lattice cells and the offsets from
 * them, p scrambles the cells into gradient indices, and the offset-gradient products are blended
 * with SCurve weights. The result is zero at whole-number coordinates, and the pattern repeats
 * every 256 units.
 */
#include "camera/effects/perlin.h"

#include <cmath>
#include <random>

#include "engine/math/random.h"

namespace Game::Character::CameraEffects {

namespace {
float SCurve(float t) { return t * t * (3.0f - 2.0f * t); }
float Lerp(float t, float a, float b) { return a + t * (b - a); }
// Adding N keeps the sum positive for v above -4096, so the cast rounds down and the mask wraps
// the cell. For v = -0.25, t is 4095.75, which gives b0 = 255, b1 = 0, r0 = 0.75 and r1 = -0.25.
void Setup(float v, int& b0, int& b1, float& r0, float& r1) {
  float t = v + Perlin::N;
  int it = static_cast<int>(t);
  b0 = it & Perlin::BM;
  b1 = (b0 + 1) & Perlin::BM;
  r0 = t - static_cast<float>(it);
  r1 = r0 - 1.0f;
}
}  // namespace

Perlin::Perlin() {
  std::mt19937 rng(engine::Random::Source().NextUInt());
  std::uniform_int_distribution<int> r(0, B + B - 1);
  // Maps 0..511 to -1 up to just under 1; a draw of 384 gives 0.5.
  auto gradient = [&] { return static_cast<float>(r(rng) - B) / B; };
  for (int i = 0; i < B; ++i) {
    p[i] = i;
    g1[i] = gradient();
    float x = gradient(), y = gradient();
    float l2 = std::sqrt(x * x + y * y);
    // A zero-length draw cannot be normalised, so it becomes a fixed unit vector.
    g2[i] = l2 > 0 ? std::array<float, 2>{x / l2, y / l2} : std::array<float, 2>{1, 0};
    float a = gradient(), b = gradient(), c = gradient();
    float l3 = std::sqrt(a * a + b * b + c * c);
    g3[i] = l3 > 0 ? std::array<float, 3>{a / l3, b / l3, c / l3} : std::array<float, 3>{1, 0, 0};
  }
  // Shuffles downwards, swapping each entry with one at or below it, so p stays a permutation of
  // 0..255.
  for (int i = B - 1; i > 0; --i) {
    std::uniform_int_distribution<int> pick(0, i);
    std::swap(p[i], p[pick(rng)]);
  }
  // The copy lets a sum of two values up to 255, at most 510, index the tables without another
  // mask. It must run upwards: p[512] is copied from p[256], which the first pass wrote.
  for (int i = 0; i < B + 2; ++i) {
    p[B + i] = p[i];
    g1[B + i] = g1[i];
    g2[B + i] = g2[i];
    g3[B + i] = g3[i];
  }
}

float Perlin::Noise(float x) const {
  int bx0, bx1;
  float rx0, rx1;
  Setup(x, bx0, bx1, rx0, rx1);
  float sx = SCurve(rx0);
  return Lerp(sx, rx0 * g1[p[bx0]], rx1 * g1[p[bx1]]);
}

float Perlin::Noise(float x, float y) const {
  int bx0, bx1, by0, by1;
  float rx0, rx1, ry0, ry1;
  Setup(x, bx0, bx1, rx0, rx1);
  Setup(y, by0, by1, ry0, ry1);
  int i = p[bx0], j = p[bx1];
  int b00 = p[i + by0], b10 = p[j + by0], b01 = p[i + by1], b11 = p[j + by1];
  float sx = SCurve(rx0), sy = SCurve(ry0);
  auto at = [&](int b, float rx, float ry) { return rx * g2[b][0] + ry * g2[b][1]; };
  float a = Lerp(sx, at(b00, rx0, ry0), at(b10, rx1, ry0));
  float b = Lerp(sx, at(b01, rx0, ry1), at(b11, rx1, ry1));
  return Lerp(sy, a, b);
}

float Perlin::Noise(float x, float y, float z) const {
  int bx0, bx1, by0, by1, bz0, bz1;
  float rx0, rx1, ry0, ry1, rz0, rz1;
  Setup(x, bx0, bx1, rx0, rx1);
  Setup(y, by0, by1, ry0, ry1);
  Setup(z, bz0, bz1, rz0, rz1);
  int i = p[bx0], j = p[bx1];
  int b00 = p[i + by0], b10 = p[j + by0], b01 = p[i + by1], b11 = p[j + by1];
  float t = SCurve(rx0), sy = SCurve(ry0), sz = SCurve(rz0);
  auto at = [&](int b, float rx, float ry, float rz) { return rx * g3[b][0] + ry * g3[b][1] + rz * g3[b][2]; };
  // The x blend runs for four edges; c joins the two at the lower z cell, d the two at the upper
  // one, and sz blends them last.
  float u = at(b00 + bz0, rx0, ry0, rz0), v = at(b10 + bz0, rx1, ry0, rz0);
  float a = Lerp(t, u, v);
  u = at(b01 + bz0, rx0, ry1, rz0), v = at(b11 + bz0, rx1, ry1, rz0);
  float b = Lerp(t, u, v);
  float c = Lerp(sy, a, b);
  u = at(b00 + bz1, rx0, ry0, rz1), v = at(b10 + bz1, rx1, ry0, rz1);
  a = Lerp(t, u, v);
  u = at(b01 + bz1, rx0, ry1, rz1), v = at(b11 + bz1, rx1, ry1, rz1);
  b = Lerp(t, u, v);
  float d = Lerp(sy, a, b);
  return Lerp(sz, c, d);
}

}  // namespace Game::Character::CameraEffects
