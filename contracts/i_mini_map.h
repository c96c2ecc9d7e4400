#pragma once
// The minimap's waypoint (MiniMap).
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
};

class IMiniMap::Unconnected final : public IMiniMap {
 public:
  engine::GameObject* UserMarkObject() const override { return nullptr; }
};

}  // namespace contracts
