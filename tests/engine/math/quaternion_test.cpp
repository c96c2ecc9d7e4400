#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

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
  };
  for (const auto& c : cases) ExpectVec(Quaternion::Euler(c.euler) * c.in, c.out);
}

TEST(Quaternion, EulerOrderIsZThenXThenY) {
  Quaternion q = Quaternion::Euler(30, 40, 50);
  Quaternion composed = Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 50);
  EXPECT_TRUE(q == composed);
}

TEST(Quaternion, EulerRoundTripIn0To360) {
  const Vector3 cases[] = {{10, 20, 30}, {350, 200, 5}, {80, 10, 300}, {0, 0, 0}, {300, 0, 0}};
  for (auto e : cases) ExpectVec(Quaternion::Euler(e).eulerAngles(), e, 1e-2f);
  ExpectVec(Quaternion::Euler(-10, -20, 0).eulerAngles(), {350, 340, 0}, 1e-2f);
}

TEST(Quaternion, LookRotationOfZeroIsIdentity) {
  EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
  ExpectVec(Quaternion::LookRotation({1, 0, 0}) * Vector3::forward(), {1, 0, 0});
  ExpectVec(Quaternion::LookRotation({0, 1, 0}) * Vector3::forward(), {0, 1, 0});
}
