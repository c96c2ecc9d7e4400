#pragma once
// The item database (ItemsManager).
#include <cstdint>

#include "core/seam.h"

class GameItem;

namespace contracts {

class IItemsManager {
 public:
  class Unconnected;
  virtual ~IItemsManager() = default;
  // The item with that ID, or null.
  virtual GameItem* GetItem(int32_t id) const = 0;
};

class IItemsManager::Unconnected final : public IItemsManager {
 public:
  GameItem* GetItem(int32_t) const override { return nullptr; }
};

}  // namespace contracts
