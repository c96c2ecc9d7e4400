/*
 * Shows or hides the button by the player's upgrade points: once from the current value at wake,
 * then on each change the player info manager reports. The subscribed flag pairs the one
 * subscription with its removal.
 */
#include "ui/level_uped_button.h"

#include "contracts/i_player_info_manager.h"
#include "engine/scene/game_object.h"
#include "engine/serialization/type_registry.h"

namespace {
// Adding and removing both build the listener here, so they name the same button and method.
contracts::IPlayerInfoManager::OnInfoValueChanged Listener(LevelUpedButton* button) {
  return contracts::IPlayerInfoManager::OnInfoValueChanged::Bind(button, &LevelUpedButton::Activator);
}
}  // namespace

void LevelUpedButton::Activator(int upgradePoints) { gameObject()->SetActive(upgradePoints > 0); }

void LevelUpedButton::Awake() {
  contracts::IPlayerInfoManager* info = core::Seam<contracts::IPlayerInfoManager>::Find();
  // Without a player info manager the points count as 0 and the button hides.
  Activator(info ? info->GetInfoValue(PlayerInfoType::UpgradePoints) : 0);
  if (info && !subscribed_) {
    info->AddOnValueChangedEvent(PlayerInfoType::UpgradePoints, Listener(this));
    subscribed_ = true;
  }
}

void LevelUpedButton::OnDestroy() {
  if (!subscribed_) return;
  // Looked up afresh, since the manager may have gone before the button.
  if (contracts::IPlayerInfoManager* info = core::Seam<contracts::IPlayerInfoManager>::Find())
    info->RemoveOnValueChangedEvent(PlayerInfoType::UpgradePoints, Listener(this));
  subscribed_ = false;
}

void LevelUpedButton::Bind() { engine::RegisterType<LevelUpedButton>("LevelUpedButton"); }
