#include "combat/factions_manager.h"

#include "core/profile/base_profile.h"

void FactionsManager::ClearPlayerRelations() {
  BaseProfile::ClearArray<int32_t>(PlayerRelationsFactions);
  BaseProfile::ClearArray<float>(PlayerRelationsValues);
}

Relations FactionsManager::GetRelations(Faction first, Faction second) {
  return first == second ? Relations::Friendly : Relations::Neutral;
}
