#pragma once
#include "engine/math/ray.h"

namespace engine {

// The points p with Dot(normal, p) + distance == 0; the normal is kept normalized.
struct Plane {
  constexpr Plane() = default;
  Plane(Vector3 normal, float distance) : normal_(normal.normalized()), distance_(distance) {}
  Plane(Vector3 normal, Vector3 point)
      : normal_(normal.normalized()), distance_(-Vector3::Dot(normal_, point)) {}
  // Through three points; the normal is Cross(b - a, c - a), normalized.
  Plane(Vector3 a, Vector3 b, Vector3 c)
      : normal_(Vector3::Cross(b - a, c - a).normalized()), distance_(-Vector3::Dot(normal_, a)) {}

  Vector3 normal() const { return normal_; }
  float distance() const { return distance_; }
  void set_normal(Vector3 n) { normal_ = n.normalized(); }
  void set_distance(float d) { distance_ = d; }
  void SetNormalAndPosition(Vector3 normal, Vector3 point) { *this = Plane(normal, point); }
  void Set3Points(Vector3 a, Vector3 b, Vector3 c) { *this = Plane(a, b, c); }

  // Signed: positive on the side the normal points to.
  float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal_, p) + distance_; }
  // True on the side the normal points to.
  bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
  bool SameSide(Vector3 a, Vector3 b) const { return GetSide(a) == GetSide(b); }
  Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal_ * GetDistanceToPoint(p); }

  // enter = distance along the ray to the plane: 0 with false for a ray parallel to the plane;
  // negative with false when the plane lies behind the origin.
  bool Raycast(const Ray& ray, float& enter) const {
    float along = Vector3::Dot(ray.direction(), normal_);
    float toPlane = -Vector3::Dot(ray.origin(), normal_) - distance_;
    if (Mathf::Approximately(along, 0.0f)) {
      enter = 0.0f;
      return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
  }

  void Flip() {
    normal_ = -normal_;
    distance_ = -distance_;
  }
  Plane flipped() const { return Plane(-normal_, -distance_); }

 private:
  Vector3 normal_;
  float distance_ = 0.0f;
};

}  // namespace engine
