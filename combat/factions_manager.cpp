#include "combat/factions_manager.h"

#include "combat/registration.h"
#include "combat/weapon_name_list.h"
#include "core/profile/base_profile.h"
#include "core/profile/progress_owners.h"

void FactionsManager::ClearPlayerRelations() {
  BaseProfile::ClearArray<int32_t>(PlayerRelationsFactions);
  BaseProfile::ClearArray<float>(PlayerRelationsValues);
}

void combat::RegisterTypes() {
  RegisterDamageTypes();
  auto& o = ProgressOwners::Instance();
  o.weaponNames = [] {
    std::vector<std::string> names;
    for (auto w : engine::EnumValues<WeaponNameList>()) names.emplace_back(engine::EnumName(w));
    return names;
  };
  o.clearPlayerRelations = [] { FactionsManager::ClearPlayerRelations(); };
}
