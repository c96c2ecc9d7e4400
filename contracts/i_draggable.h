#pragma once
// Something the rope can drag.
#include "engine/physics/physics_types.h"

class IDraggable {
 public:
  virtual ~IDraggable() = default;
  virtual void Drag(const engine::RaycastHit& hit, engine::Rigidbody* source) = 0;
};
