/*
 * Pins down the rounding, angle, wrapping and smoothing rules of Mathf, mostly with tables of
 * inputs and worked results. The cases gather where simple formulas go wrong: exact halves, values
 * beyond the int range, angles across 360, negative times and empty ranges. The SmoothDamp tests
 * pass velocity by reference from one step to the next, so their order within a test matters.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/vector3.h"
#include "math_expect.h"

using engine::Mathf;
using engine::Vector3;

TEST(Mathf, RoundsHalfToEven) {
  struct Case { float in; float out; };
  const Case cases[] = {{0.5f, 0.0f},  {1.5f, 2.0f},   {2.5f, 2.0f},  {3.5f, 4.0f},
                        {-0.5f, -0.0f}, {-1.5f, -2.0f}, {-2.5f, -2.0f}, {2.4999998f, 2.0f},
                        {2.5000002f, 3.0f}};
  // Exact halves go to the even neighbour; the values just beside 2.5 are no ties and go to the
  // nearest integer.
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
  }
  // 0.0 and -0.0 compare equal, so the table cannot see the sign and it is checked here.
  EXPECT_TRUE(std::signbit(Mathf::Round(-0.5f)));
}

TEST(Mathf, RoundsToDecimalPlacesHalfToEven) {
  // Health fractions: 75/100 -> 0.8, 74/100 -> 0.7, 25/100 -> 0.2, 4/100 -> 0.0.
  struct Case { float in; int digits; float out; };
  const Case cases[] = {{75.0f / 100.0f, 1, 0.8f}, {74.0f / 100.0f, 1, 0.7f}, {25.0f / 100.0f, 1, 0.2f},
                        {4.0f / 100.0f, 1, 0.0f},   {0.5f, 1, 0.5f},           {1.125f, 2, 1.12f},
                        {-0.25f, 1, -0.2f},         {2.5f, 0, 2.0f}};
  // The tie is settled after scaling: 1.125 to two places is 112.5, which goes to 112 and gives
  // 1.12.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(Mathf::Round(c.in, c.digits), c.out) << c.in << " to " << c.digits;
  // 10 to the power 400 overflows even a double, so with that many digits the input has to come
  // back unchanged.
  EXPECT_EQ(Mathf::Round(0.123f, 400), 0.123f);
}

TEST(Mathf, ToIntConversionsFloorCeilAndSaturate) {
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::FloorToInt(2.999f), 2);
  EXPECT_EQ(Mathf::CeilToInt(2.001f), 3);
  // Converting a float beyond the int range is undefined in C++, so the limits have to be applied
  // before the cast. NaN has no nearest limit and gives 0.
  EXPECT_EQ(Mathf::RoundToInt(3e9f), std::numeric_limits<int>::max());
  EXPECT_EQ(Mathf::RoundToInt(-3e9f), std::numeric_limits<int>::min());
  EXPECT_EQ(Mathf::FloorToInt(Mathf::Infinity), std::numeric_limits<int>::max());
  EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

// The result lies above -180 and up to 180, so a half turn is positive from either side. From 0 to
// 270 the difference passes 180 and becomes 270 - 360 = -90.
TEST(Mathf, AngleHelpersWrapTheShortWay) {
  struct Case { float current, target, delta; };
  const Case cases[] = {{0, 90, 90},   {0, 270, -90}, {350, 10, 20}, {10, 350, -20},
                        {0, 180, 180}, {0, -180, 180}, {720, 0, 0},  {1080, 90, 90}, {-90, 90, 180}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta) << c.current << " -> " << c.target;

  // The result is the start plus part of the short way and is not wrapped: 350 + 20 * 0.5 = 360.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 2.0f), -10.0f);  // t clamped to 1
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);
  // A step longer than the remaining 20 degrees returns the target as given, 10 and not 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f);
}

TEST(Mathf, RepeatAndPingPong) {
  struct Case { float t, length, repeat, pingPong; };
  const Case cases[] = {{5.5f, 2, 1.5f, 1.5f}, {-0.5f, 2, 1.5f, 0.5f}, {4, 2, 0, 0},
                        {3, 2, 1, 1},           {1.5f, 2, 1.5f, 1.5f},  {-1, 2, 1, 1},  {2.5f, 2, 0.5f, 1.5f}};
  // Repeat differs from fmod for negative input: -0.5 wraps to 1.5 and not -0.5. PingPong folds a
  // period of twice the length: -0.5 wraps to 3.5 in a period of 4 and folds back to 0.5.
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat) << c.t;
    EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong) << c.t;
  }
}

TEST(Mathf, InterpolationHelpers) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 0.25f), 12.5f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 1.5f), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 1.5f), 25.0f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 25), 1.0f);
  // Both ends are equal, so there is no range to divide by and the result is 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 10, 25), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
  // Zero counts as positive.
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

// Expected values worked out from the damping formula (omega = 2 / 0.3, x = omega * 0.02,
// k = 1 / (1 + x + 0.48 x^2 + 0.235 x^3)).
TEST(Mathf, SmoothDampFollowsTheCriticallyDampedSteps) {
  struct Step { float value, velocity; };
  const Step expected[] = {{0.0795709f, 7.7807287f}, {0.2947231f, 13.6214413f}, {0.6104145f, 17.8849247f}};
  float current = 0.0f, velocity = 0.0f;
  for (const auto& e : expected) {
    // Velocity is both input and output, so each step builds on the last. In the first one k is
    // 0.8753: the velocity becomes omega * omega * 10 * 0.02 * k = 7.78 and the value 10 - (10 +
    // 1.3333) * k = 0.0796.
    current = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, 0.02f);
    EXPECT_NEAR(current, e.value, 1e-4f);
    EXPECT_NEAR(velocity, e.velocity, 1e-3f);
  }

  // Downward: the mirror image.
  current = 10.0f;
  velocity = 0.0f;
  EXPECT_NEAR(Mathf::SmoothDamp(current, 0.0f, velocity, 0.3f, 0.02f), 10.0f - 0.0795709f, 1e-4f);
  EXPECT_NEAR(velocity, -7.7807287f, 1e-3f);

  // The vector form takes the same steps along the line to the target.
  Vector3 v = Vector3::zero(), vel = Vector3::zero();
  v = Vector3::SmoothDamp(v, {10, 0, 0}, vel, 0.3f, 0.02f);
  EXPECT_VEC3_NEAR(v, Vector3(0.0795709f, 0, 0), 1e-4f);
  EXPECT_VEC3_NEAR(vel, Vector3(7.7807287f, 0, 0), 1e-3f);
}

// With this velocity the plain formula would land near 11.74. Passing the target snaps the value
// to it and zeroes the velocity, so the next step does not swing away.
TEST(Mathf, SmoothDampStopsAtTheTargetInsteadOfPassingIt) {
  float velocity = 100.0f;
  EXPECT_EQ(Mathf::SmoothDamp(9.99f, 10.0f, velocity, 0.3f, 0.02f), 10.0f);
  EXPECT_EQ(velocity, 0.0f);

  velocity = -100.0f;
  EXPECT_EQ(Mathf::SmoothDamp(0.01f, 0.0f, velocity, 0.3f, 0.02f), 0.0f);
  EXPECT_EQ(velocity, 0.0f);

  Vector3 vel(100, 0, 0);
  EXPECT_VEC3_NEAR(Vector3::SmoothDamp({9.99f, 0, 0}, {10, 0, 0}, vel, 0.3f, 0.02f), Vector3(10, 0, 0), 0.0f);
  EXPECT_VEC3_NEAR(vel, Vector3::zero(), 0.0f);
}

TEST(Mathf, SmoothDampEdgeInputs) {
  // A zero smooth time is raised to 0.0001: one step lands on the target.
  float velocity = 0.0f;
  EXPECT_NEAR(Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.0f, 0.02f), 10.0f, 1e-3f);
  // A zero frame time leaves everything where it is.
  velocity = 3.0f;
  EXPECT_EQ(Mathf::SmoothDamp(1.0f, 10.0f, velocity, 0.3f, 0.0f), 1.0f);
  // The velocity survives too, so motion carries on once time moves again.
  EXPECT_EQ(velocity, 3.0f);
}

TEST(Mathf, SmoothDampAngleTakesTheShortWayRound) {
  // 350 -> 10 damps toward 370, i.e. upward through 360 (smooth 0.1, dt 0.02).
  float velocity = 0.0f;
  float r = Mathf::SmoothDampAngle(350.0f, 10.0f, velocity, 0.1f, 0.02f);
  // The gap is 20 degrees and not -340, so the value rises from 350. The velocity is in degrees
  // per second.
  EXPECT_NEAR(r, 351.2312f, 1e-3f);
  EXPECT_NEAR(velocity, 107.2501f, 1e-2f);
}
