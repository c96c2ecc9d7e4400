#pragma once
// The shop's bought-item counts and purchases (ShopManager).
#include <cstdint>

#include "core/seam.h"

class GameItem;

namespace contracts {

class IShopManager {
 public:
  class Unconnected;
  virtual ~IShopManager() = default;
  // False when no shop manager is in the scene.
  virtual bool Available() = 0;
  virtual int GetBIValue(int32_t id, bool inGems) = 0;
  virtual void SetBIValue(int32_t id, int value, bool inGems) = 0;
  // The item's ID is a key of its price's table.
  virtual bool BoughtAlredy(const GameItem* item) = 0;
  // Adds one purchase's worth of the item.
  virtual void Give(GameItem* item, bool onBuy) = 0;
  virtual void Equip(GameItem* item, bool equipOnly) = 0;
};

class IShopManager::Unconnected final : public IShopManager {
 public:
  bool Available() override { return false; }
  int GetBIValue(int32_t, bool) override { return 0; }
  void SetBIValue(int32_t, int, bool) override { Skip(); }
  bool BoughtAlredy(const GameItem*) override { return false; }
  void Give(GameItem*, bool) override { Skip(); }
  void Equip(GameItem*, bool) override { Skip(); }

 private:
  void Skip() { core::seam_detail::NotConnected(logged_, "ShopManager", core::seam_detail::Level::Warning); }
  core::seam_detail::Notice logged_;
};

}  // namespace contracts
