#pragma once
// The player's level from experience (LevelManager).
#include "core/seam.h"

namespace contracts {

class ILevelManager {
 public:
  class Unconnected;
  virtual ~ILevelManager() = default;
  // Adds experience (with the VIP bonus when asked) and takes every level it reaches.
  virtual void AddExperience(int exp, bool useVIPmult) = 0;
};

class ILevelManager::Unconnected final : public ILevelManager {
 public:
  void AddExperience(int, bool) override {
    core::seam_detail::NotConnected(logged_, "LevelManager", core::seam_detail::Level::Info);
  }

 private:
  core::seam_detail::Notice logged_;
};

}  // namespace contracts
