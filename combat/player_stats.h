#pragma once
// The player's upgradable statistics and stamina as weapons read them, from the statistics
// manager's contract. Without a manager, or for a statistic its upgrade list does not hold, a
// statistic reads 1 (no upgrade, so that it cannot zero a weapon's damage); without a manager
// there is no stamina to spend.
#include "contracts/character_stat.h"
#include "contracts/i_stats_manager.h"
#include "contracts/stats_list.h"
#include "core/seam.h"

namespace combat {
inline float GetPlayerStat(StatsList stat) {
  contracts::IStatsManager* stats = core::Seam<contracts::IStatsManager>::Find();
  return stats && stats->HoldsStat(stat) ? stats->GetPlayerStat(stat) : 1.0f;
}
inline CharacterStat* PlayerStamina() {
  contracts::IStatsManager* stats = core::Seam<contracts::IStatsManager>::Find();
  return stats ? stats->Stamina() : nullptr;
}
}  // namespace combat
