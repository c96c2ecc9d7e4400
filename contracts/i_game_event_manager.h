#pragma once
// The quest engine's event sink (GameEventManager).
#include "core/seam.h"

class IEvent;

namespace contracts {

class IGameEventManager {
 public:
  class Unconnected;
  virtual ~IGameEventManager() = default;
  // The event sink, or null while no quest engine is in the scene.
  virtual IEvent* Event() = 0;
};

class IGameEventManager::Unconnected final : public IGameEventManager {
 public:
  IEvent* Event() override { return nullptr; }
};

}  // namespace contracts
