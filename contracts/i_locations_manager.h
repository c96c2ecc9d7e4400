#pragma once
// The interiors (LocationsManager), as other subsystems see them.
#include "core/seam.h"

namespace contracts {

class ILocationsManager {
 public:
  class Unconnected;
  virtual ~ILocationsManager() = default;
  // Inside an interior the player leaves it; otherwise nothing.
  virtual void PlayerDieEvent() = 0;
};

class ILocationsManager::Unconnected final : public ILocationsManager {
 public:
  void PlayerDieEvent() override {
    core::seam_detail::NotConnected(logged_, "LocationsManager", core::seam_detail::Level::Info);
  }

 private:
  core::seam_detail::Notice logged_;
};

}  // namespace contracts
