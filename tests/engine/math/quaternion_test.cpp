#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "math_expect.h"

using namespace engine;

namespace {
void ExpectVec(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Quaternion, RotatesKnownVectors) {
  struct Case { Vector3 euler; Vector3 in; Vector3 out; };
  const Case cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw right turns forward to right
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch down
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll
      {{0, 180, 0}, {1, 0, 0}, {-1, 0, 0}},
      {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},  // yaw left
      {{-90, 0, 0}, {0, 0, 1}, {0, 1, 0}},   // pitch up
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
      {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // looking straight down, yaw does not move forward
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // roll first lifts right to up, yaw keeps it there
  };
  for (const auto& c : cases) ExpectVec(Quaternion::Euler(c.euler) * c.in, c.out);
}

TEST(Quaternion, EulerOrderIsZThenXThenY) {
  Quaternion q = Quaternion::Euler(30, 40, 50);
  Quaternion composed = Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 50);
  EXPECT_TRUE(q == composed);
  // Applying the pieces one after another to a vector gives the same.
  Vector3 v(0.3f, -0.5f, 0.8f);
  ExpectVec(q * v, Quaternion::Euler(0, 40, 0) * (Quaternion::Euler(30, 0, 0) * (Quaternion::Euler(0, 0, 50) * v)));
}

TEST(Quaternion, EulerRoundTripIn0To360) {
  const Vector3 cases[] = {{10, 20, 30}, {350, 200, 5}, {80, 10, 300}, {0, 0, 0}, {300, 0, 0}, {89.9f, 20, 30},
                           {270.1f, 45, 10}};
  for (auto e : cases) ExpectVec(Quaternion::Euler(e).eulerAngles(), e, 2e-2f);
  ExpectVec(Quaternion::Euler(-10, -20, 0).eulerAngles(), {350, 340, 0}, 1e-2f);
  ExpectVec(Quaternion::Euler(0, 720 + 45, 0).eulerAngles(), {0, 45, 0}, 1e-2f);
}

TEST(Quaternion, EulerAnglesStayInRangeWithoutNegativeZero) {
  const Vector3 cases[] = {{0, 0, 0}, {-1e-6f, 0, 0}, {0, -360, 0}, {360, 360, 360}, {0, 0, -0.0f}};
  for (auto e : cases) {
    Vector3 r = Quaternion::Euler(e).eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(r[i], 0.0f);
      EXPECT_LT(r[i], 360.0f);
      EXPECT_FALSE(std::signbit(r[i]));
    }
  }
}

TEST(Quaternion, StraightUpOrDownFoldsRollIntoYaw) {
  // At pitch 90 yaw and roll turn about the same axis: the rotation is kept, roll reads 0.
  Quaternion q = Quaternion::Euler(90, 30, 20);
  Vector3 e = q.eulerAngles();
  EXPECT_NEAR(e.x, 90.0f, 1e-2f);
  EXPECT_NEAR(e.z, 0.0f, 1e-2f);
  EXPECT_LT(Quaternion::Angle(Quaternion::Euler(e), q), 0.1f);
}

TEST(Quaternion, LookRotationOfZeroIsIdentity) {
  EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
  ExpectVec(Quaternion::LookRotation({1, 0, 0}) * Vector3::forward(), {1, 0, 0});
  ExpectVec(Quaternion::LookRotation({0, 1, 0}) * Vector3::forward(), {0, 1, 0});
}

TEST(Quaternion, LookRotationBuildsTheExpectedBasis) {
  Quaternion q = Quaternion::LookRotation({1, 0, 1});
  ExpectVec(q.eulerAngles(), {0, 45, 0}, 1e-3f);
  // Looking down (positive pitch) with up kept.
  Quaternion down = Quaternion::LookRotation({0, -1, 1});
  ExpectVec(down.eulerAngles(), {45, 0, 0}, 1e-3f);
  // A custom up rolls the result.
  Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
  ExpectVec(rolled * Vector3::up(), Vector3::right());
  // Looking straight up or down still points forward there.
  ExpectVec(Quaternion::LookRotation({0, -3, 0}) * Vector3::forward(), {0, -1, 0});
}

TEST(Quaternion, AxisAngleRoundTrip) {
  Quaternion q = Quaternion::AngleAxis(60, {0, 2, 0});
  ExpectVec(q * Vector3::forward(), {std::sin(Mathf::PI / 3), 0, std::cos(Mathf::PI / 3)});
  float angle;
  Vector3 axis;
  q.ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 60.0f, 1e-3f);
  ExpectVec(axis, {0, 1, 0});
  EXPECT_TRUE(Quaternion::AngleAxis(30, Vector3::zero()) == Quaternion::identity());
}

TEST(Quaternion, FromToRotationIsTheShortestArc) {
  ExpectVec(Quaternion::FromToRotation(Vector3::up(), Vector3::forward()) * Vector3::up(), Vector3::forward());
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::FromToRotation({1, 0, 0}, {0, 0, 3})), 90.0f, 1e-3f);
  // Opposite directions: a half turn that still maps from onto to.
  ExpectVec(Quaternion::FromToRotation(Vector3::right(), Vector3::left()) * Vector3::right(), Vector3::left());
  ExpectVec(Quaternion::FromToRotation(Vector3::up(), Vector3::down()) * Vector3::up(), Vector3::down());
}

TEST(Quaternion, SlerpAngleAndRotateTowards) {
  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  ExpectVec(Quaternion::Slerp(a, b, 0.5f).eulerAngles(), {0, 45, 0}, 1e-3f);
  ExpectVec(Quaternion::Slerp(a, b, 2.0f).eulerAngles(), {0, 90, 0}, 1e-3f);  // t clamped
  ExpectVec(Quaternion::SlerpUnclamped(a, b, 1.5f).eulerAngles(), {0, 135, 0}, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
  ExpectVec(Quaternion::RotateTowards(a, b, 30).eulerAngles(), {0, 30, 0}, 1e-3f);
  ExpectVec(Quaternion::RotateTowards(a, b, 100).eulerAngles(), {0, 90, 0}, 1e-3f);
  // Slerp goes the short way even when the two signs of the target differ.
  Quaternion negB(-b.x, -b.y, -b.z, -b.w);
  ExpectVec(Quaternion::Slerp(a, negB, 0.5f).eulerAngles(), {0, 45, 0}, 1e-3f);
}

TEST(Quaternion, InverseAndEquality) {
  Quaternion q = Quaternion::Euler(10, 70, -30);
  EXPECT_TRUE(Quaternion::Inverse(q) * q == Quaternion::identity());
  ExpectVec(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3});
  // q and -q are the same rotation.
  EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
  EXPECT_FALSE(q == Quaternion::Euler(10, 71, -30));
}
