#pragma once
// Segment and rectangle geometry in the x-y plane (screen-space marks).
#include "engine/math/rect.h"
#include "engine/math/vector3.h"

class FastMath {
 public:
  // Intersection of segments a1-a2 and b1-b2 (z of the result interpolated along a); parallel
  // segments never intersect. intersection is zero when there is none.
  static bool Intersects(engine::Vector3 a1, engine::Vector3 a2, engine::Vector3 b1, engine::Vector3 b2,
                         engine::Vector3& intersection);
  // The first hit of the segment with the edges right, left, top, bottom; zero when none.
  static engine::Vector3 LineIntersectionRect(engine::Vector3 start, engine::Vector3 end, const engine::Rect& rect);
  // Bounds included.
  static bool PointInRect(engine::Vector3 point, const engine::Rect& rect);
  // The vector's direction times size; zero for a vector of length 0.00001 or less.
  static engine::Vector3 SetVectorLength(engine::Vector3 vector, float size);
};
