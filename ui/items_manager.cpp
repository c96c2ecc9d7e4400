/*
 * Reads the item database when the manager wakes and finds items by ID. Loading checks the whole
 * document first and takes over the items only if all of them pass, so lookups never see a
 * half-checked list.
 */
#include "ui/items_manager.h"

#include <set>

#include "engine/base/log.h"
#include "engine/content/resources.h"

void ItemsManager::Awake() {
  SceneSingleton::Awake();
  core::Seam<contracts::IItemsManager>::Connect(this);
  Load();
}

// A linear search. The returned pointer is borrowed: the item is owned by the shared pointers, and
// a reload may drop them.
GameItem* ItemsManager::GetItem(int32_t id) const {
  for (const auto& item : items_)
    if (item && item->ID == id) return item.get();
  return nullptr;
}

bool ItemsManager::Load() {
  // Cleared first, so every failing return below leaves the manager empty.
  items_.clear();
  auto* db = engine::Resources::Load<ItemsDataBase>(DatabasePath);
  if (!db) {
    engine::Log::Error("Item database '" + DatabasePath + "' could not be read", this);
    return false;
  }
  std::set<int32_t> seen;
  for (size_t i = 0; i < db->Items.size(); ++i) {
    const auto& item = db->Items[i];
    std::string where = DatabasePath + ": Items[" + std::to_string(i) + "]";
    if (!item) {
      engine::Log::Error(where + ": no item", this);
      return false;
    }
    if (item->ID == 0) {
      engine::Log::Error(where + ": ID 0 is reserved for an empty slot", this);
      return false;
    }
    // insert reports false when the ID is already in the set, which catches the second use.
    if (!seen.insert(item->ID).second) {
      engine::Log::Error(where + ": ID " + std::to_string(item->ID) + " is used twice", this);
      return false;
    }
  }
  items_ = db->Items;
  return true;
}
