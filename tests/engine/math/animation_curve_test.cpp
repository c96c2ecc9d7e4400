/*
 * Checks how an AnimationCurve turns sorted keys into values. Evaluate first maps a time outside
 * the keys back by the wrap mode, then blends the two surrounding keys with a cubic Hermite that
 * uses their tangents. The editing tests cover the order that this lookup depends on: keys stay
 * sorted by time, and no two share a time.
 */
#include "engine/math/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

TEST(AnimationCurve, FactoriesGiveTheirShapes) {
  AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  AnimationCurve constant = AnimationCurve::Constant(0, 1, 0.25f);
  struct Case { float t, linear, ease; };
  // Ease in-out with flat tangents is 3t^2 - 2t^3.
  const Case cases[] = {{0, 0, 0}, {0.25f, 1.25f, 0.15625f}, {0.5f, 2.5f, 0.5f}, {0.75f, 3.75f, 0.84375f}, {1, 5, 1}};
  // The line climbs 10 over 2 time units, so 0.25 reads 1.25. The ease at 0.25 is 3 * 0.0625 - 2 *
  // 0.015625 = 0.15625.
  for (const auto& c : cases) {
    EXPECT_NEAR(linear.Evaluate(c.t), c.linear, 1e-5f) << c.t;
    EXPECT_NEAR(ease.Evaluate(c.t), c.ease, 1e-6f) << c.t;
    EXPECT_FLOAT_EQ(constant(c.t), 0.25f);
  }
  EXPECT_FLOAT_EQ(linear.Evaluate(2), 10.0f);
}

TEST(AnimationCurve, HermiteUsesTheKeyTangents) {
  // Flat leaving the first key, slope 4 arriving at the second (one time unit = 2).
  AnimationCurve c({Keyframe(0, 0, 0, 0), Keyframe(2, 4, 4, 0)});
  EXPECT_FLOAT_EQ(c.Evaluate(0), 0.0f);
  // Tangents are slopes per time unit, so they are scaled by the segment length: 4 * 2 = 8. The
  // result is 2 - 1 = 1.
  EXPECT_FLOAT_EQ(c.Evaluate(1), 1.0f);  // h00 0.5 * 0 + h10 0.125 * 0 + h01 0.5 * 4 + h11 -0.125 * 8
  EXPECT_FLOAT_EQ(c.Evaluate(2), 4.0f);

  // Three keys: each segment uses its own pair; values at the keys are exact.
  AnimationCurve three({Keyframe(0, 1), Keyframe(1, 3), Keyframe(3, -1)});
  EXPECT_FLOAT_EQ(three.Evaluate(1), 3.0f);
  // Halfway through a segment equal end tangents cancel out, leaving the mean of the two keys: (1
  // + 3) / 2 = 2 here and (3 - 1) / 2 = 1 below.
  EXPECT_FLOAT_EQ(three.Evaluate(0.5f), 2.0f);
  EXPECT_FLOAT_EQ(three.Evaluate(2), 1.0f);
}

// An infinite tangent needs its own case, since the Hermite sum would give infinity or NaN. The
// first value holds right up to the next key's time.
TEST(AnimationCurve, InfiniteTangentHoldsTheValue) {
  const float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step({Keyframe(0, 1, 0, inf), Keyframe(1, 5, 0, 0)});
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, WrapModesOutsideTheKeys) {
  struct Case { WrapMode pre, post; float t, value; };
  // Keys from time 1 to 3 along the line value = time - 1.
  const Case cases[] = {
      {WrapMode::Clamp, WrapMode::Clamp, 0.0f, 0.0f},     {WrapMode::Clamp, WrapMode::Clamp, 4.0f, 2.0f},
      {WrapMode::Once, WrapMode::Once, 9.0f, 2.0f},       {WrapMode::Loop, WrapMode::Loop, 3.5f, 0.5f},
      {WrapMode::Loop, WrapMode::Loop, 0.5f, 1.5f},       {WrapMode::Loop, WrapMode::Loop, 7.25f, 0.25f},
      {WrapMode::PingPong, WrapMode::PingPong, 3.5f, 1.5f}, {WrapMode::PingPong, WrapMode::PingPong, 5.5f, 0.5f},
      {WrapMode::PingPong, WrapMode::PingPong, 0.5f, 0.5f}, {WrapMode::Loop, WrapMode::Clamp, 5.0f, 2.0f},
  };
  // The key range is 2 long. Loop at 7.25 is 6.25 past the first key, which leaves 0.25 after
  // three full turns. PingPong at 3.5 is 2.5 past it and runs back to 1.5. The last row shows that
  // a time after the keys uses only the post mode.
  for (const auto& c : cases) {
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
    curve.preWrapMode = c.pre;
    curve.postWrapMode = c.post;
    EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-5f) << "t " << c.t;
  }
}

// No keys read 0. A single key spans no time, so looping has no length to wrap by and the key's
// value is returned everywhere.
TEST(AnimationCurve, FewKeys) {
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0.0f);
  AnimationCurve one({Keyframe(5, 7)});
  one.postWrapMode = WrapMode::Loop;
  EXPECT_FLOAT_EQ(one.Evaluate(-100), 7.0f);
  EXPECT_FLOAT_EQ(one.Evaluate(100), 7.0f);
}

TEST(AnimationCurve, AddKeyKeepsKeysSortedAndRejectsDuplicateTimes) {
  AnimationCurve c;
  // AddKey returns the index where the key landed, or -1 when its time is taken. A refused key
  // does not overwrite: time 1 still reads 5 and not 99.
  EXPECT_EQ(c.AddKey(1, 5), 0);
  EXPECT_EQ(c.AddKey(0, 0), 0);
  EXPECT_EQ(c.AddKey(2, 1), 2);
  EXPECT_EQ(c.AddKey(0.5f, 3), 1);
  EXPECT_EQ(c.AddKey(1, 99), -1);
  ASSERT_EQ(c.length(), 4);
  const float times[] = {0, 0.5f, 1, 2};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(c[i].time, times[i]);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 5.0f);

  // Moving a key re-sorts; moving onto another key's time keeps the old time.
  EXPECT_EQ(c.MoveKey(0, Keyframe(3, 9)), 3);
  EXPECT_FLOAT_EQ(c[3].value, 9.0f);
  // Time 1 belongs to another key, so only the value changes and the key stays at time 3.
  EXPECT_EQ(c.MoveKey(3, Keyframe(1, 8)), 3);
  EXPECT_FLOAT_EQ(c[3].time, 3.0f);
  EXPECT_FLOAT_EQ(c[3].value, 8.0f);
  EXPECT_EQ(c.MoveKey(7, Keyframe(1, 8)), -1);

  // The key at time 0 was moved to 3 above, so index 0 is now the key at 0.5. Times 1, 2 and 3
  // remain.
  c.RemoveKey(0);
  c.RemoveKey(-1);  // ignored
  EXPECT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c[0].time, 1.0f);

  // Keys given out of order are sorted.
  AnimationCurve unsorted({Keyframe(2, 2), Keyframe(0, 0)});
  EXPECT_FLOAT_EQ(unsorted[0].time, 0.0f);
  EXPECT_FLOAT_EQ(unsorted.Evaluate(2), 2.0f);
}
