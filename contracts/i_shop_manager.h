#pragma once
// The shop's bought-item counts (ShopManager).
#include <cstdint>

#include "core/seam.h"

namespace contracts {

class IShopManager {
 public:
  class Unconnected;
  virtual ~IShopManager() = default;
  // False when no shop manager is in the scene.
  virtual bool Available() = 0;
  virtual int GetBIValue(int32_t id, bool inGems) = 0;
  virtual void SetBIValue(int32_t id, int value, bool inGems) = 0;
};

class IShopManager::Unconnected final : public IShopManager {
 public:
  bool Available() override { return false; }
  int GetBIValue(int32_t, bool) override { return 0; }
  void SetBIValue(int32_t, int, bool) override {
    core::seam_detail::NotConnected(logged_, "ShopManager", core::seam_detail::Level::Warning);
  }

 private:
  core::seam_detail::Notice logged_;
};

}  // namespace contracts
