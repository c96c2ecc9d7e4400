#include "character/player_die_manager.h"

#include "engine/serialization/type_registry.h"

void PlayerDieManager::RagdolChanger::Bind() {
  engine::RegisterType<PlayerDieManager::RagdolChanger>("PlayerDieManager+RagdolChanger")
      .Field("LastHitDamageType", &PlayerDieManager::RagdolChanger::LastHitDamageType)
      .Field("ChangedRagdoll", &PlayerDieManager::RagdolChanger::ChangedRagdoll);
}

void PlayerDieManager::Bind() {
  engine::RegisterType<PlayerDieManager>("PlayerDieManager").Field("RagdolChangers", &PlayerDieManager::RagdolChangers);
}
