#pragma once
// A designer curve given as points (x, y) joined by straight lines and held flat beyond the ends.
#include <vector>

#include "engine/math/vector2.h"

namespace widgets {

// The curve's value at x; an empty curve gives fallback.
inline float EvaluatePoints(const std::vector<engine::Vector2>& points, float x, float fallback) {
  if (points.empty()) return fallback;
  if (x <= points.front().x) return points.front().y;
  for (size_t i = 1; i < points.size(); ++i) {
    const engine::Vector2 a = points[i - 1], b = points[i];
    if (x <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
  }
  return points.back().y;
}

}  // namespace widgets
