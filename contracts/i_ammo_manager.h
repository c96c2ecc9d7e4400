#pragma once
// The player's reserve ammunition (AmmoManager). Connected while a manager is in the scene.
#include "contracts/ammo_types.h"
#include "core/seam.h"

namespace contracts {

class IAmmoManager {
 public:
  class Unconnected;
  virtual ~IAmmoManager() = default;
  // One purchase's worth of the type; the new count is stored at once.
  virtual void AddAmmo(AmmoTypes type) = 0;
};

class IAmmoManager::Unconnected final : public IAmmoManager {
 public:
  void AddAmmo(AmmoTypes) override {
    core::seam_detail::NotConnected(logged_, "AmmoManager", core::seam_detail::Level::Info);
  }

 private:
  core::seam_detail::Notice logged_;
};

}  // namespace contracts
