/*
 * A float RGBA colour value with channelwise arithmetic, blending and conversion to and from hue,
 * saturation and value. Channels are stored unclamped, so sums and products may leave 0..1 until a
 * caller limits them. RGBToHSV and HSVToRGB split the hue circle into the same six sectors and
 * undo each other for ordinary colours, apart from alpha, which the HSV form does not carry.
 */
#pragma once
#include "engine/math/vector4.h"

namespace engine {

// RGBA colour with float channels (normally 0..1; larger values are allowed for HDR).
struct Color {
  // A default colour is transparent black, whereas the constructor with three channels makes an
  // opaque one.
  float r = 0, g = 0, b = 0, a = 0;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr explicit Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  constexpr explicit operator Vector4() const { return {r, g, b, a}; }

  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  // Not pure (1, 1, 0): green is a little below 1 and blue a little above 0, so comparing with
  // that colour gives false.
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color cyan() { return {0, 1, 1, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color grey() { return gray(); }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  // There is no range check: an index other than 0, 1 or 2 reaches alpha.
  float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
  float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

  // Perceived brightness (0.299 r + 0.587 g + 0.114 b).
  float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  // Alpha is left out, so this can serve as the value in RGBToHSV.
  float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

  static Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
  static Color LerpUnclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }

  // Hue, saturation and value, each in [0, 1] (hue 0 is red, 1/3 green, 2/3 blue).
  static void RGBToHSV(Color rgb, float& h, float& s, float& v);
  // Alpha is 1. Without hdr the channels are clamped to [0, 1].
  static Color HSVToRGB(float h, float s, float v, bool hdr = true);

  Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Alpha is scaled along with the colour; to dim a colour and keep its opacity, restore a
  // afterwards.
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
  // Equal when closer than 1e-5 as a 4-vector.
  bool operator==(Color o) const { return static_cast<Vector4>(*this) == static_cast<Vector4>(o); }
  bool operator!=(Color o) const { return !(*this == o); }
};
inline Color operator*(float s, Color c) { return c * s; }

inline void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
  float mx = c.maxColorComponent();
  float mn = Mathf::Min(Mathf::Min(c.r, c.g), c.b);
  float d = mx - mn;
  // Subtracting the floor also wraps negative hues: -0.25 becomes 0.75.
  v = mx;
  // Written as a negated range test because comparisons with NaN are false; converting NaN to int
  // below would be undefined.
  s = mx > 0.0f ? d / mx : 0.0f;
  // Greys have no hue, and the divisions by d below would fail, so hue is reported as 0.
  if (d <= 0.0f) {
    h = 0.0f;
    return;
  }
  float sector;
  // Exact comparison works because mx is a copy of one channel. On a tie either formula agrees:
  // for r = g > b both give sector 1.
  if (mx == c.r)
    sector = (c.g - c.b) / d;
  else if (mx == c.g)
    sector = 2.0f + (c.b - c.r) / d;
  else
    sector = 4.0f + (c.r - c.g) / d;
  h = sector / 6.0f;
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives sector -0.5, hue -0.083, wrapped to
  // 0.917.
  if (h < 0.0f) h += 1.0f;
}

inline Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  Color out(v, v, v, 1.0f);
  if (s > 0.0f) {
    float wrapped = h - std::floor(h);  // hue wraps: 1 is red again
    if (!(wrapped >= 0.0f && wrapped <= 1.0f)) wrapped = 0.0f;  // NaN or infinite hue
    float h6 = wrapped * 6.0f;
    // A tiny negative hue can round to wrapped = 1 and h6 = 6; the remainder brings it back to
    // sector 0, red.
    int sector = static_cast<int>(h6) % 6;
    float f = h6 - static_cast<float>(static_cast<int>(h6));
    // p is the lowest channel, q falls and t rises across a sector. Hue 0.917 with s = v = 1 gives
    // sector 5, f = 0.5, q = 0.5 and so (1, 0, 0.5).
    float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
      case 0: out = {v, t, p, 1}; break;
      case 1: out = {q, v, p, 1}; break;
      case 2: out = {p, v, t, 1}; break;
      case 3: out = {p, q, v, 1}; break;
      case 4: out = {t, p, v, 1}; break;
      default: out = {v, p, q, 1}; break;
    }
  }
  if (!hdr) {
    out.r = Mathf::Clamp01(out.r);
    out.g = Mathf::Clamp01(out.g);
    out.b = Mathf::Clamp01(out.b);
  }
  return out;
}

}  // namespace engine
