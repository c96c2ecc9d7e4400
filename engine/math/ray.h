#pragma once
#include "engine/math/vector3.h"

namespace engine {

// A half-line; the direction is kept normalized (a zero direction stays zero).
struct Ray {
  constexpr Ray() = default;
  Ray(Vector3 origin, Vector3 direction) : origin_(origin), direction_(direction.normalized()) {}

  Vector3 origin() const { return origin_; }
  Vector3 direction() const { return direction_; }
  void set_origin(Vector3 o) { origin_ = o; }
  void set_direction(Vector3 d) { direction_ = d.normalized(); }

  Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

 private:
  Vector3 origin_;
  Vector3 direction_ = Vector3::forward();
};

}  // namespace engine
