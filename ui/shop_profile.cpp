/*
 * Keeps the bought counts in two in-memory tables, each mirrored in the profile as a key array and
 * a value array. Reads and writes go through LoadTables first, which fills both tables once; a
 * write then stores both tables whole. ClearBI empties stored arrays and drops the loaded mark, so
 * the next access reads the profile again.
 */
#include "core/profile/base_profile.h"
#include "engine/base/log.h"
#include "contracts/game_item.h"
#include "ui/shop_manager.h"

void ShopManager::ClearBI(bool coinsOnly) {
  BaseProfile::ClearArray<int32_t>(BoughtItemsKeys);
  BaseProfile::ClearArray<int32_t>(BoughtItemsValues);
  if (!coinsOnly) {
    BaseProfile::ClearArray<int32_t>(GemsBoughtItemsKeys);
    BaseProfile::ClearArray<int32_t>(GemsBoughtItemsValues);
  }
  // Without this a live shop would keep the old counts and write them back on its next save.
  if (ShopManager* shop = Instance()) shop->loaded_ = false;
}

namespace {
// A table whose arrays disagree in length keeps the pairs both hold.
std::map<int32_t, int> LoadTable(const char* keysName, const char* valuesName) {
  std::map<int32_t, int> table;
  auto keys = BaseProfile::ResolveArray<int32_t>(keysName);
  auto values = BaseProfile::ResolveArray<int32_t>(valuesName);
  if (!keys) return table;
  // Keys 5 and 7 with the single value 3 load as 5:3 and 7:0.
  for (size_t i = 0; i < keys->size(); ++i) table[(*keys)[i]] = values && i < values->size() ? (*values)[i] : 0;
  return table;
}

void SaveTable(const std::map<int32_t, int>& table, const char* keysName, const char* valuesName) {
  std::vector<int32_t> keys, values;
  for (const auto& [k, v] : table) {
    keys.push_back(k);
    values.push_back(v);
  }
  BaseProfile::StoreArray(keys, keysName);
  BaseProfile::StoreArray(values, valuesName);
}
}  // namespace

void ShopManager::LoadTables() {
  if (loaded_) return;
  loaded_ = true;
  BoughtItemsCoins = LoadTable(BoughtItemsKeys, BoughtItemsValues);
  BoughtItemsGems = LoadTable(GemsBoughtItemsKeys, GemsBoughtItemsValues);
}

void ShopManager::SaveTables() const {
  SaveTable(BoughtItemsCoins, BoughtItemsKeys, BoughtItemsValues);
  SaveTable(BoughtItemsGems, GemsBoughtItemsKeys, GemsBoughtItemsValues);
}

int ShopManager::GetBIValue(int32_t id, bool inGems) {
  LoadTables();
  const auto& table = inGems ? BoughtItemsGems : BoughtItemsCoins;
  auto it = table.find(id);
  return it == table.end() ? 0 : it->second;
}

bool ShopManager::BoughtAlredy(const GameItem* item) {
  if (!item) return false;
  LoadTables();
  const auto& table = item->ShopVariables.gemPrice ? BoughtItemsGems : BoughtItemsCoins;
  // The key alone decides, so an item stored with count 0 is still bought.
  return table.count(item->ID) > 0;
}

void ShopManager::SetBIValue(int32_t id, int value, bool inGems) {
  // Loading must come first: SaveTables writes both tables, and an unloaded one would replace the
  // stored counts with nothing.
  LoadTables();
  (inGems ? BoughtItemsGems : BoughtItemsCoins)[id] = value;
  SaveTables();
}
