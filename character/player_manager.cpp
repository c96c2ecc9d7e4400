#include "character/player_manager.h"

#include "engine/serialization/type_registry.h"

void PlayerManager::Bind() {
  engine::RegisterType<PlayerManager>("PlayerManager").Field("PlayerRagdoll", &PlayerManager::PlayerRagdoll);
}
