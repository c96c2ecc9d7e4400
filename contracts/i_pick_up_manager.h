#pragma once
// The pickups' shared items (PickUpManager).
#include "core/seam.h"

class GameItem;

namespace contracts {

class IPickUpManager {
 public:
  class Unconnected;
  virtual ~IPickUpManager() = default;
  // The shop item of the health kit, or null.
  virtual GameItem* HealthKitGameItem() = 0;
};

class IPickUpManager::Unconnected final : public IPickUpManager {
 public:
  GameItem* HealthKitGameItem() override { return nullptr; }
};

}  // namespace contracts
