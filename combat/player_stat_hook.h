#pragma once
// The player's upgradable statistics and stamina as weapons read them; the statistics manager and
// the player install themselves here. Without them every statistic reads 1 (no upgrade) and there
// is no stamina to spend.
#include <functional>

#include "contracts/character_stat.h"
#include "contracts/stats_list.h"

namespace combat {
using PlayerStatReader = std::function<float(StatsList)>;
using PlayerStaminaReader = std::function<CharacterStat*()>;
PlayerStatReader& PlayerStatSource();
PlayerStaminaReader& PlayerStaminaSource();
inline float GetPlayerStat(StatsList stat) { return PlayerStatSource() ? PlayerStatSource()(stat) : 1.0f; }
inline CharacterStat* PlayerStamina() { return PlayerStaminaSource() ? PlayerStaminaSource()() : nullptr; }
}  // namespace combat
