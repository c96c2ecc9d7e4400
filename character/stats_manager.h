#pragma once
// The player's statistic values (from the upgrade list and the points spent on each) and the
// stamina gauge.
#include "contracts/character_stat.h"
#include "contracts/i_stats_manager.h"
#include "contracts/stats_list.h"
#include "character/upgrade_list.h"
#include "engine/scene/object.h"

class StatsManager : public contracts::IStatsManager {
 public:
  static void Bind();
  // The first manager initialised (the one connected to the contract).
  static StatsManager* Instance() {
    return dynamic_cast<StatsManager*>(core::Seam<contracts::IStatsManager>::Find());
  }

  int TimeForFullStaminaRegeneration = 60;
  CharacterStat stamina{"Stamina", 100, 0};
  engine::Handle<UpgradeList> upgradeValues;

  StatsManager() = default;
  StatsManager(const StatsManager& o);
  StatsManager& operator=(const StatsManager&) = delete;
  ~StatsManager() override;

  // Becomes Instance when none is set, reads the spent points of each statistic, UpdateStats(true).
  void Init();
  // Spent points stored under the statistic's name (0 when absent); SaveStat stores them and
  // re-initialises Instance.
  static int GetStat(StatsList stat);
  static void SaveStat(StatsList stat, int points);
  // The statistic's actual value; 0 when the list has none.
  float GetPlayerStat(StatsList stat) const override;
  bool HoldsStat(StatsList stat) const override;
  CharacterStat* Stamina() override { return &stamina; }
  // Stamina maximum from the statistics; a full refill takes TimeForFullStaminaRegeneration s.
  void UpdateStats(bool resetCurrent);
};
