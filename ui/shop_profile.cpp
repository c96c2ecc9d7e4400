#include "core/profile/base_profile.h"
#include "ui/player_store_profile.h"
#include "ui/shop_manager.h"

void ShopManager::ClearBI(bool coinsOnly) {
  BaseProfile::ClearArray<int32_t>(BoughtItemsKeys);
  if (!coinsOnly) BaseProfile::ClearArray<int32_t>(GemsBoughtItemsKeys);
}

int ShopManager::GetBIValue(int32_t id, bool inGems) const {
  const auto& table = inGems ? BoughtItemsGems : BoughtItemsCoins;
  auto it = table.find(id);
  return it == table.end() ? 0 : it->second;
}

void ShopManager::SetBIValue(int32_t id, int value, bool inGems) {
  (inGems ? BoughtItemsGems : BoughtItemsCoins)[id] = value;
}

void PlayerStoreProfile::ClearLoadout() { BaseProfile::ClearValue(LoadoutKey); }

