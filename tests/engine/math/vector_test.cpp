/*
 * Pins the conventions and edge results of the vector maths with inputs small enough to check by
 * hand. The cases cover handedness and the sign of angles, projections, the thresholds of
 * normalising and equality, and stepping or blending toward a target. Each test stands alone and
 * shares no state with the others.
 */
#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "engine/math/vector4.h"
#include "math_expect.h"

using namespace engine;

TEST(Vector3, LeftHandedAxesAndCross) {
  // Left-handed, y up, z forward: right x up = forward.
  EXPECT_VEC3_NEAR(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward(), 0.0f);
  EXPECT_VEC3_NEAR(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right(), 0.0f);
  // Turning right about up is a positive signed angle.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);
}

TEST(Vector3, Projections) {
  // The axis need not be unit length: the dot product 6 over the squared length 4, times 2, gives
  // 3.
  EXPECT_VEC3_NEAR(Vector3::Project({3, 4, 0}, {2, 0, 0}), Vector3(3, 0, 0), 1e-6f);
  EXPECT_VEC3_NEAR(Vector3::Project({3, 4, 0}, Vector3::zero()), Vector3::zero(), 0.0f);
  EXPECT_VEC3_NEAR(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), Vector3(3, 0, 5), 1e-6f);
  EXPECT_VEC3_NEAR(Vector3::Reflect({1, -1, 0}, Vector3::up()), Vector3(1, 1, 0), 1e-6f);
  EXPECT_VEC3_NEAR(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), Vector3(1.5f, 2, 0), 1e-6f);
  EXPECT_FLOAT_EQ(Vector3::Angle({1, 0, 0}, {1, 1, 0}), 45.0f);
  // A zero vector has no direction, so the angle reads 0 instead of NaN.
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::zero(), {1, 1, 0}), 0.0f);
}

TEST(Vector3, NormalizeAndEquality) {
  EXPECT_VEC3_NEAR(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f), 1e-6f);
  // Too short to normalise: the result is zero, not a unit vector.
  EXPECT_VEC3_NEAR(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero(), 0.0f);
  // Equality is approximate: a gap of about 1e-6 passes, 1e-4 does not.
  EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
  EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.0001f));
}

TEST(Vector3, MovesAndTurnsTowardTargets) {
  EXPECT_VEC3_NEAR(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0), 1e-6f);
  // Only 1 is left and the step is 3, so it lands on the target without overshoot.
  EXPECT_VEC3_NEAR(Vector3::MoveTowards({9, 0, 0}, {10, 0, 0}, 3), Vector3(10, 0, 0), 0.0f);
  // Slerp turns the direction and blends the length: right (1) to forward (3) halfway.
  EXPECT_VEC3_NEAR(Vector3::Slerp({1, 0, 0}, {0, 0, 3}, 0.5f), Vector3(0.70710678f, 0, 0.70710678f) * 2.0f, 1e-4f);
  // The turn limit is in radians: PI / 4 covers half of the 90 degrees.
  EXPECT_VEC3_NEAR(Vector3::RotateTowards({0, 0, 1}, {1, 0, 0}, Mathf::PI / 4, 0), Vector3(0.70710678f, 0, 0.70710678f), 1e-4f);
  // t is clamped to 1.
  EXPECT_VEC3_NEAR(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 1.5f), Vector3(10, 20, 30), 0.0f);
}
