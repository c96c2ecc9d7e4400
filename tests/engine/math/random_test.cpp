/*
 * Checks the seeded generator on two levels: exact repeatability of its sequence, and the bounds
 * and spread of the numbers, points and rotations derived from it. Most tests draw from a local
 * RandomSource with a fixed seed, so the statistical limits meet the same samples on each run. The
 * facade test instead seeds the shared generator behind Random before comparing it with a local
 * one.
 */
#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

using namespace engine;

TEST(Random, SameSeedSameSequence) {
  RandomSource a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.NextUInt();
    EXPECT_EQ(x, b.NextUInt());
    // One equal value between seeds 42 and 43 is allowed; only 100 equal draws in a row would
    // fail.
    differs |= x != c.NextUInt();
  }
  EXPECT_TRUE(differs);

  // Re-seeding restarts; a saved state resumes.
  a.InitState(7);
  float first = a.value();
  // Saved after the first draw, so restoring it must replay the second value, not the first.
  RandomSource::State saved = a.state();
  float second = a.value();
  a.InitState(7);
  EXPECT_EQ(a.value(), first);
  a.set_state(saved);
  EXPECT_EQ(a.value(), second);
}

TEST(Random, GlobalFacadeIsSeedable) {
  Random::InitState(1234);
  RandomSource same(1234);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0, 1000), same.Range(0, 1000));
  // Matches only if the ten Range calls advanced both generators by the same amount.
  EXPECT_EQ(Random::value(), same.value());
}

TEST(Random, IntRangeExcludesTheMax) {
  RandomSource r(1);
  std::set<int> seen;
  for (int i = 0; i < 10000; ++i) {
    int v = r.Range(1, 4);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));

  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 6), 5);
  // Reversed bounds: (max, min].
  std::set<int> reversed;
  // The first argument stays the inclusive one: 3 can come up, 0 cannot.
  for (int i = 0; i < 1000; ++i) reversed.insert(r.Range(3, 0));
  EXPECT_EQ(reversed, (std::set<int>{1, 2, 3}));
  // The widest range does not overflow.
  for (int i = 0; i < 1000; ++i) {
    // The span is 2^32 - 1, more than a signed int can hold.
    int v = r.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
  for (int i = 0; i < 1000; ++i) ASSERT_GT(r.Range(INT_MAX, INT_MIN), INT_MIN);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  RandomSource r(2);
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 200000; ++i) {
    float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    float f = r.Range(-0.1f, 0.3f);
    ASSERT_GE(f, -0.1f);
    ASSERT_LE(f, 0.3f);
  }
  EXPECT_LT(lo, 1e-4f);
  EXPECT_GT(hi, 1.0f - 1e-4f);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
  float rev = r.Range(3.0f, 1.0f);
  EXPECT_GE(rev, 1.0f);
  EXPECT_LE(rev, 3.0f);
}

TEST(Random, GeometricSamplesStayOnOrInsideTheUnitShapes) {
  RandomSource r(3);
  Vector3 sum;
  for (int i = 0; i < 20000; ++i) {
    Vector3 on = r.onUnitSphere();
    ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
    sum += on;
    ASSERT_LE(r.insideUnitSphere().magnitude(), 1.0f + 1e-6f);
    ASSERT_LE(r.insideUnitCircle().magnitude(), 1.0f + 1e-6f);
    Quaternion q = r.rotationUniform();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    Quaternion q2 = r.rotation();
    ASSERT_NEAR(Quaternion::Dot(q2, q2), 1.0f, 1e-5f);
  }
  // Evenly spread: the mean direction is near the centre.
  EXPECT_LT((sum / 20000.0f).magnitude(), 0.03f);

  // Inside the ball the volume is even: about 1/8 of the points lie within radius 0.5.
  int inner = 0;
  // 0.5 cubed is 0.125; over 20000 points the standard deviation is about 0.0023, so 0.01 leaves
  // wide room.
  for (int i = 0; i < 20000; ++i) inner += r.insideUnitSphere().magnitude() < 0.5f;
  EXPECT_NEAR(inner / 20000.0, 0.125, 0.01);
}
