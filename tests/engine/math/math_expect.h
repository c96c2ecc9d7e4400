/*
 * Gives math tests readable failure output and checks with a tolerance per component. The PrintTo
 * overloads sit in namespace engine because gtest finds them by argument-dependent lookup. The
 * macros copy each expression into a local, so it is evaluated once, and a failure names the
 * component that differs.
 */
#pragma once
// Comparisons of math values with a tolerance, for the math tests.
#include <gtest/gtest.h>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"

namespace engine {
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Quaternion& q, std::ostream* os) {
  *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace engine

// An eps of 0 asks for equal values, and a NaN component fails. A bare braced list would be split
// at its commas, so write Vector3(1, 2, 3).
#define EXPECT_VEC3_NEAR(actual, expected, eps)           \
  do {                                                     \
    const engine::Vector3 va_ = (actual), vb_ = (expected); \
    EXPECT_NEAR(va_.x, vb_.x, eps) << "x of " #actual;     \
    EXPECT_NEAR(va_.y, vb_.y, eps) << "y of " #actual;     \
    EXPECT_NEAR(va_.z, vb_.z, eps) << "z of " #actual;     \
  } while (0)

#define EXPECT_COLOR_NEAR(actual, expected, eps)          \
  do {                                                    \
    const engine::Color ca_ = (actual), cb_ = (expected); \
    EXPECT_NEAR(ca_.r, cb_.r, eps) << "r of " #actual;    \
    EXPECT_NEAR(ca_.g, cb_.g, eps) << "g of " #actual;    \
    EXPECT_NEAR(ca_.b, cb_.b, eps) << "b of " #actual;    \
    EXPECT_NEAR(ca_.a, cb_.a, eps) << "a of " #actual;    \
  } while (0)
