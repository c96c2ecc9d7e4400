/*
 * Turns experience into levels. AddExperience books the amount and then loops: LevelUp raises the
 * level and announces it, the threshold is recomputed for the new level, and the surplus is
 * written back until it falls below the threshold. Player info must exist, otherwise both calls do
 * nothing.
 */
#include "character/level_manager.h"

#include <cmath>
#include <string>

#include "character/player_info_manager.h"
#include "contracts/i_event.h"
#include "contracts/i_game_event_manager.h"
#include "core/game_manager.h"
#include "engine/base/log.h"
#include "contracts/i_event.h"
#include "contracts/i_game_event_manager.h"

void LevelManager::Awake() {
  SceneSingleton::Awake();
  core::Seam<contracts::ILevelManager>::Connect(this);
  ExpForNextLevel = CalculateExpForLvl(PlayerInfoManager::Level(), ExpForFirstLevel);
}

void LevelManager::OnDestroy() {
  SceneSingleton::OnDestroy();
  core::Seam<contracts::ILevelManager>::Disconnect(this);
}

int LevelManager::CalculateExpForLvl(int lvl, int exp) const {
  float x = static_cast<float>(exp);
  for (int i = 0; i < lvl; ++i) {
    // With 1000 and 0.1 the thresholds are 1000, 1100 and 1210 for levels 0, 1 and 2; truncation
    // at each pass keeps them whole.
    x = std::trunc(x * PercenOfExpForNextLevel + x);
    if (x >= 2147483648.0f) return 2147483647;  // beyond every reachable amount
  }
  return static_cast<int>(x);
}

// Leaves ExpForNextLevel alone; AddExperience recomputes it after the call.
void LevelManager::LevelUp() {
  PlayerInfoManager* info = PlayerInfoManager::Instance();
  if (!info) return;
  info->ChangeInfoValue(PlayerInfoType::UpgradePoints, 1, false);
  info->ChangeInfoValue(PlayerInfoType::LvL, 1, false);
  int level = info->GetInfoValue(PlayerInfoType::LvL);
  if (IEvent* events = core::Seam<contracts::IGameEventManager>::Get().Event()) events->GetLevelEvent(level);
  OnLevelUpAction.Invoke();
  if (GameManager::ShowDebugs) engine::Log::Info("new lvl: " + std::to_string(level));
}

void LevelManager::AddExperience(int exp, bool useVIPmult) {
  PlayerInfoManager* info = PlayerInfoManager::Instance();
  if (!info) return;
  info->ChangeInfoValue(PlayerInfoType::Experience, exp, useVIPmult);
  // Example: 2300 experience at level 0 passes 1000 and leaves 1300, passes 1100 and leaves 200,
  // which is below 1210.
  while (info->GetInfoValue(PlayerInfoType::Experience) >= ExpForNextLevel) {
    int before = info->GetInfoValue(PlayerInfoType::Experience);
    int threshold = ExpForNextLevel;
    LevelUp();
    int carry = before - threshold;
    // At the level cap the level stays, so does its threshold, and each pass still gives a point.
    ExpForNextLevel = CalculateExpForLvl(info->GetInfoValue(PlayerInfoType::LvL), ExpForFirstLevel);
    info->SetInfoValue(PlayerInfoType::Experience, 0);
    // The false keeps the VIP bonus from being applied to the carried experience again.
    info->ChangeInfoValue(PlayerInfoType::Experience, carry, false);
    if (ExpForNextLevel <= 0) break;  // a zero threshold would never end
  }
}
