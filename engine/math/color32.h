#pragma once
#include <cstdint>

#include "engine/math/color.h"

namespace engine {

// RGBA colour with byte channels. From Color: each channel clamped to [0, 1], times 255,
// rounded (half to even); to Color: each channel / 255.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
  operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

  uint8_t& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
  uint8_t operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

  static Color32 Lerp(Color32 x, Color32 y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
  // Each channel x + (y - x) * t, truncated toward zero and kept within 0..255.
  static Color32 LerpUnclamped(Color32 x, Color32 y, float t) {
    auto ch = [t](uint8_t p, uint8_t q) {
      float v = static_cast<float>(p) + (static_cast<float>(q) - static_cast<float>(p)) * t;
      return static_cast<uint8_t>(Mathf::Clamp(v, 0.0f, 255.0f));
    };
    return {ch(x.r, y.r), ch(x.g, y.g), ch(x.b, y.b), ch(x.a, y.a)};
  }

  bool operator==(const Color32&) const = default;

 private:
  static uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f)); }
};

}  // namespace engine
