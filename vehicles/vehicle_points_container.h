#pragma once
// Named points of a vehicle model.
#include <vector>

#include "engine/scene/transform.h"

namespace Game::Vehicle {

class VehiclePointsContainer {
 public:
  static void Bind();
  engine::Handle<engine::Transform> CenterOfMass;
  engine::Handle<engine::Transform> DriverPosition;
  engine::Handle<engine::Transform> TrafficDriverPosition;
  // 0: the door walked to and the seat target; 1: the other side; 3: the seat of a forced entry.
  std::vector<engine::Handle<engine::Transform>> EnterFromPositions;
  engine::Handle<engine::Transform> JumpOutPosition;

  engine::Transform* EnterPoint(size_t index) const {
    return index < EnterFromPositions.size() ? EnterFromPositions[index].get() : nullptr;
  }
};

}  // namespace Game::Vehicle
