#pragma once
// The player's statistic values and stamina (StatsManager).
#include "contracts/stats_list.h"
#include "core/seam.h"

class CharacterStat;

namespace contracts {

class IStatsManager {
 public:
  class Unconnected;
  virtual ~IStatsManager() = default;
  // Whether the upgrade list holds the statistic.
  virtual bool HoldsStat(StatsList stat) const = 0;
  // The statistic's actual value; 0 when the list has none.
  virtual float GetPlayerStat(StatsList stat) const = 0;
  // The stamina gauge, or null.
  virtual CharacterStat* Stamina() = 0;
};

class IStatsManager::Unconnected final : public IStatsManager {
 public:
  bool HoldsStat(StatsList) const override { return Skip(), false; }
  float GetPlayerStat(StatsList) const override { return Skip(), 0.0f; }
  CharacterStat* Stamina() override { return Skip(), nullptr; }

 private:
  void Skip() const { core::seam_detail::NotConnected(logged_, "StatsManager", core::seam_detail::Level::Info); }
  mutable core::seam_detail::Notice logged_;
};

}  // namespace contracts
