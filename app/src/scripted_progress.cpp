#include "app/src/scripted_progress.h"

#include "camera/controls.h"
#include "character/level_manager.h"
#include "character/player.h"
#include "character/player_die_manager.h"
#include "character/player_info_manager.h"
#include "character/player_interactions_manager.h"

namespace app {

void ScriptedProgress::Start() {
  PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance();
  if (pim && !pim->Player) pim->Player = engine::FindObjectOfType<Player>();
}

void ScriptedProgress::Update() {
  if (Controls::GetButtonDown("Earn")) {
    if (PlayerInfoManager* info = PlayerInfoManager::Instance()) {
      info->ChangeInfoValue(PlayerInfoType::Money, Money, true);
      info->ChangeInfoValue(PlayerInfoType::Gems, Gems, false);
    }
    if (LevelManager* levels = LevelManager::Instance()) levels->AddExperience(Experience, true);
  }
  if (Controls::GetButtonDown("Die")) {
    PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance();
    if (Player* p = pim ? pim->Player.get() : nullptr) {
      p->Die();
      if (PlayerDieManager* die = PlayerDieManager::Instance()) die->OnPlayerDie();
    }
  }
}

}  // namespace app
