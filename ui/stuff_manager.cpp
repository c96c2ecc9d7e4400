/*
 * Looks worn items up by ID in the current loadout, and at start-up loads that loadout before the
 * abilities are restored.
 */
#include "ui/stuff_manager.h"

#include "contracts/i_player_ability_manager.h"
#include "contracts/player_store_profile.h"
#include "ui/items_manager.h"

int32_t StuffManager::IDInSkinSlot(SkinSlot slot) { return PlayerStoreProfile::CurrentLoadout().SkinID(slot); }

GameItem* StuffManager::ItemInSkinSlot(SkinSlot slot) {
  int32_t id = IDInSkinSlot(slot);
  // ID 0 stands for an empty slot, so the database is not asked.
  if (id == 0) return nullptr;
  ItemsManager* items = ItemsManager::Instance();
  return items ? items->GetItem(id) : nullptr;
}

void StuffManager::Init() {
  PlayerStoreProfile::LoadLoadout();
  core::Seam<contracts::IPlayerAbilityManager>::Get().RestoreAbilities();
}
