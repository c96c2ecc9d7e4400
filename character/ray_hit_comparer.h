#pragma once
// Orders ray hits by distance, nearest first.
#include "engine/physics/physics.h"

namespace animation_controller_detail {

class RayHitComparer {
 public:
  bool operator()(const engine::RaycastHit& a, const engine::RaycastHit& b) const { return a.distance < b.distance; }
  // -1, 0 or 1 as a's distance is below, equal to or above b's.
  int Compare(const engine::RaycastHit& a, const engine::RaycastHit& b) const {
    return a.distance < b.distance ? -1 : (a.distance > b.distance ? 1 : 0);
  }
};

}  // namespace animation_controller_detail
