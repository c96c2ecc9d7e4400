#pragma once
// The rope's drag: pulls a hit body toward the player.
#include <vector>

#include "engine/math/vector3.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/object.h"

class RopeDragAbility {
 public:
  struct PushRecord {
    engine::Rigidbody* body = nullptr;
    float directionMultiplier = 0;
    float upMultiplier = 0;
    engine::Vector3 offset;
  };

  // Pushes the body toward the rope's source. The pull itself belongs to the rope; the requests
  // are kept until then.
  static void Push(engine::Rigidbody* r, float directionMultiplier, float upMultiplier, engine::Vector3 offset,
                   const engine::RaycastHit& hit, engine::Rigidbody* source) {
    Pushes().push_back({r, directionMultiplier, upMultiplier, offset});
  }
  static std::vector<PushRecord>& Pushes() {
    static std::vector<PushRecord> pushes;
    return pushes;
  }
};
