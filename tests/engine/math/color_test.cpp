// Color, Color32 and Gradient.
#include <gtest/gtest.h>

#include "engine/math/color32.h"
#include "engine/math/gradient.h"
#include "math_expect.h"

using namespace engine;

TEST(Color, HsvOfKnownColours) {
  struct Case { Color rgb; float h, s, v; };
  const Case cases[] = {
      {Color::red(), 0, 1, 1},          {Color::green(), 1.0f / 3, 1, 1}, {Color::blue(), 2.0f / 3, 1, 1},
      {{1, 1, 0}, 1.0f / 6, 1, 1},      {{1, 0, 1}, 5.0f / 6, 1, 1},      {{0.5f, 0.25f, 0}, 1.0f / 12, 1, 0.5f},
      {{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f}, {Color::black(), 0, 0, 0},        {{1, 0.5f, 0.5f}, 0, 0.5f, 1},
  };
  for (const auto& c : cases) {
    float h, s, v;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-6f);
    EXPECT_NEAR(s, c.s, 1e-6f);
    EXPECT_NEAR(v, c.v, 1e-6f);
    // HSV carries no alpha, so the way back is compared with an opaque copy of the colour.
    EXPECT_COLOR_NEAR(Color::HSVToRGB(c.h, c.s, c.v), Color(c.rgb.r, c.rgb.g, c.rgb.b, 1), 1e-5f);
  }
}

TEST(Color, HsvToRgbWrapsHueAndClampsWithoutHdr) {
  EXPECT_COLOR_NEAR(Color::HSVToRGB(1.0f, 1, 1), Color::red(), 1e-6f);
  EXPECT_COLOR_NEAR(Color::HSVToRGB(0.5f, 0.5f, 1), Color(0.5f, 1, 1), 1e-6f);
  // By default values above 1 are kept. Passing false as the last argument clamps them, and a NaN
  // hue counts as hue 0.
  EXPECT_COLOR_NEAR(Color::HSVToRGB(0, 0, 2), Color(2, 2, 2), 0.0f);
  EXPECT_COLOR_NEAR(Color::HSVToRGB(0, 0, 2, false), Color::white(), 0.0f);
  EXPECT_COLOR_NEAR(Color::HSVToRGB(std::numeric_limits<float>::quiet_NaN(), 1, 1), Color::red(), 0.0f);
}

TEST(Color, ArithmeticLerpAndGrayscale) {
  EXPECT_FLOAT_EQ(Color::red().grayscale(), 0.299f);
  // The channel weights add up to 1, so white stays at 1.
  EXPECT_FLOAT_EQ(Color::white().grayscale(), 1.0f);
  EXPECT_COLOR_NEAR(Color::Lerp(Color::black(), Color::white(), 0.25f), Color(0.25f, 0.25f, 0.25f, 1), 1e-6f);
  // Lerp limits t to 1, while LerpUnclamped goes on past the end colour, alpha included.
  EXPECT_COLOR_NEAR(Color::Lerp(Color::black(), Color::white(), 3), Color::white(), 0.0f);
  EXPECT_COLOR_NEAR(Color::LerpUnclamped(Color::clear(), Color(1, 1, 1, 1), 2), Color(2, 2, 2, 2), 0.0f);
  EXPECT_COLOR_NEAR(Color(1, 0.5f, 0.25f, 1) * Color(0.5f, 0.5f, 0.5f, 0.5f), Color(0.5f, 0.25f, 0.125f, 0.5f), 0.0f);
  // The scale applies to alpha as well, which goes from 1 to 2.
  EXPECT_COLOR_NEAR(Color(0.2f, 0.4f, 0.6f, 1) * 2.0f, Color(0.4f, 0.8f, 1.2f, 2), 1e-6f);
}

TEST(Color32, ConvertsByRoundingClampedChannels) {
  Color32 c = Color(1, 0.5f, 0, 2);
  EXPECT_EQ(c, Color32(255, 128, 0, 255));  // 127.5 rounds to the even 128
  // -1 clamps to 0, 0.2 * 255 is 51, 0.999 * 255 = 254.7 rounds up to 255, and 0.0019 * 255 = 0.48
  // rounds down to 0.
  EXPECT_EQ(Color32(Color(-1, 0.2f, 0.999f, 0.0019f)), Color32(0, 51, 255, 0));
  Color back = Color32(51, 102, 255, 0);
  EXPECT_COLOR_NEAR(back, Color(0.2f, 0.4f, 1, 0), 1e-6f);
  // Lerp cuts off the fraction where the conversion from Color rounds: 127.5 becomes 127 here but
  // 128 above.
  EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 100, 10), 0.5f), Color32(127, 127, 50, 5));
}

TEST(Gradient, DefaultIsOpaqueWhite) {
  Gradient g;
  EXPECT_COLOR_NEAR(g.Evaluate(0.3f), Color::white(), 0.0f);
}

// Colour and alpha keys have their own times. At 0.25 the colour is a quarter of the way from red
// to blue while alpha is already half gone; after 0.5 alpha stays 0 as the colour goes on
// blending.
TEST(Gradient, BlendsColourAndAlphaKeysSeparately) {
  Gradient g;
  g.SetKeys({{Color::blue(), 1.0f}, {Color::red(), 0.0f}},  // unsorted on purpose
            {{1.0f, 0.0f}, {0.0f, 0.5f}});
  EXPECT_COLOR_NEAR(g.Evaluate(0.0f), Color(1, 0, 0, 1), 1e-6f);
  EXPECT_COLOR_NEAR(g.Evaluate(0.25f), Color(0.75f, 0, 0.25f, 0.5f), 1e-6f);
  EXPECT_COLOR_NEAR(g.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0), 1e-6f);
  EXPECT_COLOR_NEAR(g.Evaluate(0.9f), Color(0.1f, 0, 0.9f, 0), 1e-6f);
  EXPECT_COLOR_NEAR(g.Evaluate(-1.0f), Color(1, 0, 0, 1), 0.0f);  // clamped
  EXPECT_COLOR_NEAR(g.Evaluate(2.0f), Color(0, 0, 1, 0), 0.0f);
}

// The key chosen is the first one strictly later than t, so 0.25 itself already reads green. After
// the last key there is no later one and the last key holds. The single alpha key at time 0 covers
// the whole range in the same way.
TEST(Gradient, FixedModeTakesTheNextKey) {
  Gradient g;
  g.SetKeys({{Color::red(), 0.25f}, {Color::green(), 0.75f}}, {{1.0f, 0.0f}});
  g.mode = GradientMode::Fixed;
  struct Case { float t; Color c; };
  const Case cases[] = {{0.0f, Color::red()},   {0.2f, Color::red()},   {0.25f, Color::green()},
                        {0.5f, Color::green()}, {0.9f, Color::green()}, {1.0f, Color::green()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_COLOR_NEAR(g.Evaluate(c.t), c.c, 0.0f);
  }
}

// Each list falls back separately: no colour keys read white and no alpha keys read 1. A single
// key applies on both sides of its time.
TEST(Gradient, EmptyKeyListsReadWhiteAndOpaque) {
  Gradient g;
  g.SetKeys({}, {});
  EXPECT_COLOR_NEAR(g.Evaluate(0.5f), Color::white(), 0.0f);
  g.SetKeys({{Color::green(), 0.5f}}, {});
  EXPECT_COLOR_NEAR(g.Evaluate(0.0f), Color::green(), 0.0f);
  EXPECT_COLOR_NEAR(g.Evaluate(1.0f), Color::green(), 0.0f);
}
