#include "character/player_interactions_manager.h"

#include "character/player.h"
#include "character/player_manager.h"
#include "engine/serialization/type_registry.h"

void PlayerInteractionsManager::Bind() {
  engine::RegisterType<PlayerInteractionsManager>("PlayerInteractionsManager");
}

PlayerInteractionsManager* PlayerInteractionsManager::Instance() {
  if (!instance_) instance_ = engine::FindObjectOfType<PlayerInteractionsManager>();
  return instance_.get();
}

void PlayerInteractionsManager::Awake() {
  if (!instance_) instance_ = this;
  if (Player) return;
  if (PlayerManager* pm = PlayerManager::Instance()) Player = pm->Player;
}
