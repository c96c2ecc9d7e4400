#include "ui/stuff_manager.h"

#include "ui/items_manager.h"
#include "ui/player_store_profile.h"

int32_t StuffManager::IDInSkinSlot(SkinSlot slot) { return PlayerStoreProfile::CurrentLoadout().SkinID(slot); }

GameItem* StuffManager::ItemInSkinSlot(SkinSlot slot) {
  int32_t id = IDInSkinSlot(slot);
  if (id == 0) return nullptr;
  ItemsManager* items = ItemsManager::Instance();
  return items ? items->GetItem(id) : nullptr;
}

void StuffManager::Init() {
  PlayerStoreProfile::LoadLoadout();
  if (RestoreAbilities()) RestoreAbilities()();
}
