// Ray, Plane, Bounds and Rect.
#include <gtest/gtest.h>

#include "engine/math/bounds.h"
#include "engine/math/plane.h"
#include "engine/math/rect.h"
#include "math_expect.h"

using namespace engine;

// The constructor and the setter both normalize, so GetPoint takes a real distance. With (0, 0, 5)
// stored as (0, 0, 1), the point 2 along has z = 3 + 2 = 5.
TEST(Ray, KeepsItsDirectionNormalized) {
  Ray r({1, 2, 3}, {0, 0, 5});
  EXPECT_VEC3_NEAR(r.direction(), Vector3::forward(), 0.0f);
  EXPECT_VEC3_NEAR(r.GetPoint(2), Vector3(1, 2, 5), 1e-6f);
  r.set_direction({3, 4, 0});
  EXPECT_VEC3_NEAR(r.direction(), Vector3(0.6f, 0.8f, 0), 1e-6f);
}

// The normal (0, 2, 0) is scaled to unit length first, so the distance is -Dot(normal, point) = -5
// and results are in world units: a point at y = 8 is 8 - 5 = 3 above the plane.
TEST(Plane, PointsSatisfyDotPlusDistanceZero) {
  Plane p({0, 2, 0}, Vector3(0, 5, 0));
  EXPECT_VEC3_NEAR(p.normal(), Vector3::up(), 0.0f);
  EXPECT_FLOAT_EQ(p.distance(), -5.0f);
  EXPECT_FLOAT_EQ(p.GetDistanceToPoint({1, 8, 1}), 3.0f);
  EXPECT_FLOAT_EQ(p.GetDistanceToPoint({1, 2, 1}), -3.0f);
  EXPECT_TRUE(p.GetSide({0, 6, 0}));
  EXPECT_FALSE(p.GetSide({0, 4, 0}));
  EXPECT_TRUE(p.SameSide({0, 6, 0}, {9, 7, -9}));
  EXPECT_VEC3_NEAR(p.ClosestPointOnPlane({3, -1, 4}), Vector3(3, 5, 4), 1e-6f);

  // Three points: the normal is Cross(b - a, c - a).
  Plane floor(Vector3(0, 1, 0), Vector3(0, 1, 1), Vector3(1, 1, 0));
  // Here b - a is (0, 0, 1) and c - a is (1, 0, 0), whose cross product is (0, 1, 0). Swapping the
  // last two points would turn the plane over.
  EXPECT_VEC3_NEAR(floor.normal(), Vector3::up(), 1e-6f);
  EXPECT_FLOAT_EQ(floor.distance(), -1.0f);

  Plane f = floor.flipped();
  EXPECT_VEC3_NEAR(f.normal(), Vector3::down(), 1e-6f);
  // Flipping negates both the normal and the distance: -3 + 1 = -2.
  EXPECT_FLOAT_EQ(f.GetDistanceToPoint({0, 3, 0}), -2.0f);
}

TEST(Plane, Raycast) {
  Plane ground(Vector3::up(), Vector3(0, 5, 0));
  struct Case { Vector3 origin, dir; bool hit; float enter; };
  const Case cases[] = {
      {{0, 10, 0}, {0, -1, 0}, true, 5},     // straight down
      {{0, 10, 0}, {0, -1, 1}, true, 7.0710678f},  // at 45 degrees
      {{0, 10, 0}, {0, 1, 0}, false, -5},    // plane behind the origin
      {{0, 10, 0}, {1, 0, 0}, false, 0},     // parallel
      {{0, 0, 0}, {0, 1, 0}, true, 5},       // from below
  };
  for (const auto& c : cases) {
    // Raycast writes enter on a miss too: the signed distance when the plane lies behind, 0 when
    // the ray is parallel. The odd start value shows up if it is left unwritten. At 45 degrees a
    // height of 5 takes 5 * sqrt(2) = 7.07 along the ray.
    float enter = 123.0f;
    EXPECT_EQ(ground.Raycast(Ray(c.origin, c.dir), enter), c.hit);
    EXPECT_NEAR(enter, c.enter, 1e-4f);
  }
}

TEST(Bounds, ExtentsMinMaxAndGrowth) {
  Bounds b({0, 0, 0}, {2, 4, 6});
  EXPECT_VEC3_NEAR(b.extents(), Vector3(1, 2, 3), 0.0f);
  EXPECT_VEC3_NEAR(b.min(), Vector3(-1, -2, -3), 0.0f);
  EXPECT_VEC3_NEAR(b.max(), Vector3(1, 2, 3), 0.0f);

  b.Encapsulate(Vector3(3, 0, 0));
  EXPECT_VEC3_NEAR(b.min(), Vector3(-1, -2, -3), 0.0f);
  EXPECT_VEC3_NEAR(b.max(), Vector3(3, 2, 3), 0.0f);
  // Growing moves the centre as well: x now runs from -1 to 3, so its middle is 1.
  EXPECT_VEC3_NEAR(b.center(), Vector3(1, 0, 0), 0.0f);

  b.Encapsulate(Bounds({0, 10, 0}, {1, 1, 1}));
  EXPECT_VEC3_NEAR(b.max(), Vector3(3, 10.5f, 3), 0.0f);

  Bounds e({0, 0, 0}, {2, 2, 2});
  // Expand adds to the full size, half on each side, so a size of 2 becomes 4 and not 6.
  e.Expand(2);
  EXPECT_VEC3_NEAR(e.size(), Vector3(4, 4, 4), 0.0f);
  e.Expand({0, 2, 0});
  EXPECT_VEC3_NEAR(e.size(), Vector3(4, 6, 4), 0.0f);
}

TEST(Bounds, ContainmentIntersectionAndClosestPoint) {
  Bounds b({0, 0, 0}, {2, 2, 2});
  EXPECT_TRUE(b.Contains({1, 0, 0}));  // on a face
  EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
  // The second box starts at x = 1, exactly where this one ends. Shared faces count, unlike in
  // Rect::Overlaps.
  EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching
  EXPECT_FALSE(b.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
  EXPECT_VEC3_NEAR(b.ClosestPoint({5, 0.5f, -3}), Vector3(1, 0.5f, -1), 0.0f);
  EXPECT_VEC3_NEAR(b.ClosestPoint({0.5f, 0.5f, 0.5f}), Vector3(0.5f, 0.5f, 0.5f), 0.0f);
  // The closest point is (1, 0.5, -1), so the offset is (4, 0, -2) and the square 16 + 4 = 20.
  EXPECT_FLOAT_EQ(b.SqrDistance({5, 0.5f, -3}), 20.0f);
  EXPECT_FLOAT_EQ(b.SqrDistance({0, 0, 0}), 0.0f);
}

TEST(Bounds, IntersectRay) {
  Bounds b({0, 0, 0}, {2, 2, 2});
  struct Case { Vector3 origin, dir; bool hit; float distance; };
  const Case cases[] = {
      {{-5, 0, 0}, {1, 0, 0}, true, 4},
      {{-5, 0.5f, 0}, {1, 0, 0}, true, 4},
      {{0, 0, 0}, {0, 0, 1}, true, 0},  // from inside
      {{-5, 0, 0}, {-1, 0, 0}, false, 0},  // pointing away
      {{-5, 2, 0}, {1, 0, 0}, false, 0},  // passes above
      {{-5, -5, 0}, {1, 1, 0}, true, 5.6568542f},  // diagonal into the corner edge
  };
  for (const auto& c : cases) {
    float d = -1.0f;
    EXPECT_EQ(b.IntersectRay(Ray(c.origin, c.dir), d), c.hit) << c.origin.x << "," << c.origin.y;
    // On a miss only the return value is checked, so the 0 in those rows is a filler and not a
    // promised result. For the diagonal, (-5, -5) to (-1, -1) is 4 * sqrt(2) = 5.657.
    if (c.hit) {
      EXPECT_NEAR(d, c.distance, 1e-4f);
    }
  }
}

// Leaving out the max edges means two rectangles side by side never both contain a point on their
// shared edge.
TEST(Rect, ContainsIncludesMinEdgesOnly) {
  Rect r(0, 0, 10, 5);
  EXPECT_TRUE(r.Contains({0, 0}));
  EXPECT_TRUE(r.Contains({9.99f, 4.99f}));
  EXPECT_FALSE(r.Contains({10, 0}));
  EXPECT_FALSE(r.Contains({5, 5}));
  EXPECT_FALSE(r.Contains({-0.01f, 1}));

  Rect inverted(10, 5, -10, -5);
  // A width of -10 puts xMax at 0, below xMin at 10, so no point can pass the plain test. The flag
  // accepts the reversed ranges, here x 0 to 10 and y 0 to 5.
  EXPECT_FALSE(inverted.Contains({5, 2}));
  EXPECT_TRUE(inverted.Contains({5, 2}, true));
}

TEST(Rect, EdgesCentreAndOverlap) {
  Rect r = Rect::MinMaxRect(1, 2, 5, 10);
  EXPECT_FLOAT_EQ(r.width, 4.0f);
  EXPECT_FLOAT_EQ(r.height, 8.0f);
  EXPECT_FLOAT_EQ(r.center().x, 3.0f);
  EXPECT_FLOAT_EQ(r.center().y, 6.0f);
  r.set_xMin(0);  // the right edge stays
  EXPECT_FLOAT_EQ(r.xMax(), 5.0f);
  EXPECT_FLOAT_EQ(r.width, 5.0f);
  // Moving the centre keeps the 5 by 8 size, so xMin is -5 / 2 and yMax is 8 / 2.
  r.set_center({0, 0});
  EXPECT_FLOAT_EQ(r.xMin(), -2.5f);
  EXPECT_FLOAT_EQ(r.yMax(), 4.0f);

  Rect a(0, 0, 10, 10);
  EXPECT_TRUE(a.Overlaps(Rect(5, 5, 10, 10)));
  EXPECT_FALSE(a.Overlaps(Rect(10, 0, 5, 5)));  // touching only
  EXPECT_FALSE(a.Overlaps(Rect(15, 5, -10, 5)));
  // Starting at 15 with width -10, the rectangle covers x 5 to 15, which the flag lets count.
  EXPECT_TRUE(a.Overlaps(Rect(15, 5, -10, 5), true));
}
