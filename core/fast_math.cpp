/*
 * Finds where segments cross in the x-y plane and uses that to meet a segment with a rectangle's
 * edges, next to helpers for containment and vector length.
 */
#include "core/fast_math.h"

using engine::Rect;
using engine::Vector3;

// Solves a1 + t(a2 - a1) = b1 + u(b2 - b1) with 2D cross products; t and u must both lie in 0 to
// 1, ends included. For (0,0)-(4,0) and (2,-1)-(2,1) the denominator is 8, t = 4/8 and u = 4/8, so
// the hit is (2,0).
bool FastMath::Intersects(Vector3 a1, Vector3 a2, Vector3 b1, Vector3 b2, Vector3& intersection) {
  intersection = Vector3::zero();
  float bx = a2.x - a1.x, by = a2.y - a1.y;
  float dx = b2.x - b1.x, dy = b2.y - b1.y;
  float denominator = bx * dy - by * dx;
  // Zero for parallel directions and for a segment of no length; overlapping segments on one line
  // count as no hit too.
  if (denominator == 0.0f) return false;
  float cx = b1.x - a1.x, cy = b1.y - a1.y;
  float t = (cx * dy - cy * dx) / denominator;
  if (t < 0.0f || t > 1.0f) return false;
  float u = (cx * by - cy * bx) / denominator;
  if (u < 0.0f || u > 1.0f) return false;
  intersection = a1 + (a2 - a1) * t;
  return true;
}

Vector3 FastMath::LineIntersectionRect(Vector3 start, Vector3 end, const Rect& rect) {
  const Vector3 edges[4][2] = {
      {{rect.xMax(), rect.yMin(), 0}, {rect.xMax(), rect.yMax(), 0}},  // right
      {{rect.xMin(), rect.yMin(), 0}, {rect.xMin(), rect.yMax(), 0}},  // left
      {{rect.xMin(), rect.yMax(), 0}, {rect.xMax(), rect.yMax(), 0}},  // top
      {{rect.xMin(), rect.yMin(), 0}, {rect.xMax(), rect.yMin(), 0}},  // bottom
  };
  for (const auto& e : edges) {
    Vector3 hit;
    if (Intersects(start, end, e[0], e[1], hit)) return hit;
  }
  return Vector3::zero();
}

bool FastMath::PointInRect(Vector3 point, const Rect& rect) {
  return point.x >= rect.xMin() && point.x <= rect.xMax() && point.y >= rect.yMin() && point.y <= rect.yMax();
}

Vector3 FastMath::SetVectorLength(Vector3 vector, float size) {
  float m = vector.magnitude();
  // Keeps the division below away from zero. For (3,4,0) and size 10 the magnitude is 5, so the
  // result is (6,8,0).
  if (m <= 0.00001f) return Vector3::zero();
  return vector * (size / m);
}
