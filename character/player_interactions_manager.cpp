#include "character/player_interactions_manager.h"

#include "engine/serialization/type_registry.h"

void PlayerInteractionsManager::Bind() {
  engine::RegisterType<PlayerInteractionsManager>("PlayerInteractionsManager");
}
