#pragma once
// The minimap's followed object and the player's waypoint (MiniMap).
#include "core/seam.h"

namespace engine {
class GameObject;
}

namespace contracts {

class IMiniMap {
 public:
  class Unconnected;
  virtual ~IMiniMap() = default;
  // The player's waypoint, or null.
  virtual engine::GameObject* UserMarkObject() const = 0;
  // Centres the map on the target.
  virtual void SetTarget(engine::GameObject* target) = 0;
  // Follows the player's object again.
  virtual void ResetTarget() = 0;
};

class IMiniMap::Unconnected final : public IMiniMap {
 public:
  engine::GameObject* UserMarkObject() const override { return nullptr; }
  void SetTarget(engine::GameObject*) override {}
  void ResetTarget() override {}
};

}  // namespace contracts
