#pragma once
#include <algorithm>

#include "engine/math/ray.h"

namespace engine {

// Axis-aligned box: a centre and half-extents.
struct Bounds {
  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center, Vector3 size)
      : center_(center), extents_(size.x * 0.5f, size.y * 0.5f, size.z * 0.5f) {}

  Vector3 center() const { return center_; }
  Vector3 size() const { return extents_ * 2.0f; }
  Vector3 extents() const { return extents_; }
  Vector3 min() const { return center_ - extents_; }
  Vector3 max() const { return center_ + extents_; }
  void set_center(Vector3 c) { center_ = c; }
  void set_size(Vector3 s) { extents_ = s * 0.5f; }
  void set_extents(Vector3 e) { extents_ = e; }
  void set_min(Vector3 v) { SetMinMax(v, max()); }
  void set_max(Vector3 v) { SetMinMax(min(), v); }
  void SetMinMax(Vector3 lo, Vector3 hi) {
    extents_ = (hi - lo) * 0.5f;
    center_ = lo + extents_;
  }

  // Grows to hold the point or the box.
  void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    Encapsulate(b.center_ - b.extents_);
    Encapsulate(b.center_ + b.extents_);
  }
  // Adds amount to the size on every axis.
  void Expand(float amount) { extents_ += Vector3(amount, amount, amount) * 0.5f; }
  void Expand(Vector3 amount) { extents_ += amount * 0.5f; }

  // Faces count as inside.
  bool Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Touching boxes intersect.
  bool Intersects(const Bounds& b) const {
    Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
    return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z &&
           hi.z >= blo.z;
  }
  // distance: along the ray to the first point of the box (0 when the origin is inside).
  bool IntersectRay(const Ray& ray, float& distance) const {
    Vector3 lo = min(), hi = max(), o = ray.origin(), d = ray.direction();
    float tNear = 0.0f, tFar = Mathf::Infinity;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d[i]) < 1e-12f) {
        if (o[i] < lo[i] || o[i] > hi[i]) return false;
        continue;
      }
      float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
      if (t1 > t2) std::swap(t1, t2);
      tNear = std::max(tNear, t1);
      tFar = std::min(tFar, t2);
      if (tNear > tFar) return false;
    }
    distance = tNear;
    return true;
  }
  bool IntersectRay(const Ray& ray) const {
    float d;
    return IntersectRay(ray, d);
  }
  // The point of the box nearest to p (p itself when inside).
  Vector3 ClosestPoint(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return {Mathf::Clamp(p.x, lo.x, hi.x), Mathf::Clamp(p.y, lo.y, hi.y), Mathf::Clamp(p.z, lo.z, hi.z)};
  }
  float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

  bool operator==(const Bounds& o) const { return center_ == o.center_ && extents_ == o.extents_; }
  bool operator!=(const Bounds& o) const { return !(*this == o); }

 private:
  Vector3 center_;
  Vector3 extents_;
};

}  // namespace engine
