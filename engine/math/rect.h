#pragma once
#include "engine/math/vector2.h"

namespace engine {

// A 2-D rectangle from (x, y) with width and height (y grows upward unless a caller says otherwise).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }
  static constexpr Rect zero() { return {}; }

  Vector2 position() const { return {x, y}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 min() const { return {xMin(), yMin()}; }
  Vector2 max() const { return {xMax(), yMax()}; }
  // The edges at x and x + width (xMin > xMax when the width is negative); likewise for y.
  float xMin() const { return x; }
  float xMax() const { return x + width; }
  float yMin() const { return y; }
  float yMax() const { return y + height; }
  void set_position(Vector2 p) { x = p.x; y = p.y; }
  void set_size(Vector2 s) { width = s.x; height = s.y; }
  void set_center(Vector2 c) { x = c.x - width * 0.5f; y = c.y - height * 0.5f; }
  // Moving one edge keeps the opposite edge where it is.
  void set_xMin(float v) { float hi = x + width; x = v; width = hi - v; }
  void set_yMin(float v) { float hi = y + height; y = v; height = hi - v; }
  void set_xMax(float v) { width = v - x; }
  void set_yMax(float v) { height = v - y; }

  // Min edges inside, max edges outside. Without allowInverse a negative width or height
  // contains nothing.
  bool Contains(Vector2 p, bool allowInverse = false) const {
    Rect r = allowInverse ? Normalized() : *this;
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
  }
  // Rectangles that only touch do not overlap.
  bool Overlaps(const Rect& other, bool allowInverse = false) const {
    Rect a = allowInverse ? Normalized() : *this, b = allowInverse ? other.Normalized() : other;
    return b.x + b.width > a.x && b.x < a.x + a.width && b.y + b.height > a.y && b.y < a.y + a.height;
  }
  // The same area with a non-negative width and height.
  Rect Normalized() const {
    return MinMaxRect(Mathf::Min(x, x + width), Mathf::Min(y, y + height), Mathf::Max(x, x + width),
                      Mathf::Max(y, y + height));
  }

  bool operator==(const Rect& o) const = default;
};

}  // namespace engine
