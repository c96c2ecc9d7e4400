#include "engine/math/matrix4x4.h"

#include <gtest/gtest.h>

#include "math_expect.h"

using namespace engine;

TEST(Matrix4x4, TRSPlacesPointsAndDirections) {
  Matrix4x4 m = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  // Scale, then rotate (forward -> right), then translate.
  EXPECT_VEC3_NEAR(m.MultiplyPoint3x4({0, 0, 1}), Vector3(12, 0, 0), 1e-5f);
  EXPECT_VEC3_NEAR(m.MultiplyPoint({0, 0, 1}), Vector3(12, 0, 0), 1e-5f);
  EXPECT_VEC3_NEAR(m.MultiplyVector({0, 0, 1}), Vector3(2, 0, 0), 1e-5f);
  EXPECT_VEC3_NEAR(m.GetPosition(), Vector3(10, 0, 0), 0.0f);
  EXPECT_VEC3_NEAR(m.lossyScale(), Vector3(2, 2, 2), 1e-5f);
  EXPECT_TRUE(m.rotation() == Quaternion::Euler(0, 90, 0));
}

TEST(Matrix4x4, InverseUndoesTheTransform) {
  Matrix4x4 m = Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(20, 40, 60), {1, 2, 3});
  EXPECT_TRUE((m * m.inverse()).isIdentity());
  EXPECT_VEC3_NEAR(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({4, 5, 6})), Vector3(4, 5, 6), 1e-4f);
  EXPECT_NEAR(Matrix4x4::Scale({2, 3, 4}).determinant(), 24.0f, 1e-5f);
  EXPECT_NEAR(m.determinant(), 6.0f, 1e-4f);
  // A singular matrix has no inverse: zero comes back.
  EXPECT_TRUE(Matrix4x4::Scale({1, 0, 1}).inverse() == Matrix4x4::zero());
}

TEST(Matrix4x4, PerspectiveMapsTheClipPlanes) {
  Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
  // The view looks down -z: the near plane goes to depth -1, the far plane to +1.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -1}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -100}).z, 1.0f, 1e-4f);
  // At fov 90 a point at 45 degrees up reaches the top edge; aspect 2 halves x.
  EXPECT_NEAR(p.MultiplyPoint({0, 5, -5}).y, 1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({5, 0, -5}).x, 0.5f, 1e-5f);
}

TEST(Matrix4x4, LookAtPlacesAnObjectFacingTheTarget) {
  Matrix4x4 m = Matrix4x4::LookAt({0, 0, 0}, {5, 0, 0}, Vector3::up());
  EXPECT_VEC3_NEAR(m.MultiplyVector(Vector3::forward()), Vector3(1, 0, 0), 1e-5f);
}
