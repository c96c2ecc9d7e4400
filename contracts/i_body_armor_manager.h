#pragma once
// The player's body armour (BodyArmorManager).
#include "core/seam.h"

namespace contracts {

class IBodyArmorManager {
 public:
  class Unconnected;
  virtual ~IBodyArmorManager() = default;
  // False when there is no armour manager or the armour is used up: the hit goes to health.
  virtual bool HasArmor() = 0;
  // Changes the armour; at 0 or below a new one comes from the stock, or the bar hides.
  virtual void Change(float amount) = 0;
};

class IBodyArmorManager::Unconnected final : public IBodyArmorManager {
 public:
  bool HasArmor() override { return false; }
  void Change(float) override { core::seam_detail::NotConnected(logged_, "BodyArmorManager", core::seam_detail::Level::Info); }

 private:
  core::seam_detail::Notice logged_;
};

}  // namespace contracts
