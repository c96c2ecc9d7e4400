#pragma once
// The item database: every shop item by its ID, read from a data asset document.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "contracts/game_item.h"
#include "contracts/i_items_manager.h"
#include "core/scene_singleton.h"
#include "engine/content/assets.h"

// The document's content: the items in order.
class ItemsDataBase : public engine::DataAsset {
 public:
  std::vector<std::shared_ptr<GameItem>> Items;
  void OnEnable() override {}
  void OnDisable() override {}
};

// The last database to wake is the game's; it offers itself to the other subsystems.
class ItemsManager : public core::SceneSingleton<ItemsManager>, public contracts::IItemsManager {
 public:
  static constexpr const char* DefaultDatabasePath = "Items/ItemDatabase";

  static ItemsManager* Instance() { return Find(); }

  // The database document (content path without extension).
  std::string DatabasePath = DefaultDatabasePath;

  // The item with that ID, or none.
  GameItem* GetItem(int32_t id) const override;
  // Reads the database; a broken document, or one with an item ID twice or an ID of 0, is refused
  // whole with an error naming the file and the item, and the manager keeps no items.
  bool Load();
  const std::vector<std::shared_ptr<GameItem>>& Items() const { return items_; }

  ItemsManager() = default;
  ItemsManager(const ItemsManager& o) : core::SceneSingleton<ItemsManager>(o), DatabasePath(o.DatabasePath) {}

  void Awake() override;
  void OnDestroy() override {
    SceneSingleton::OnDestroy();
    core::Seam<contracts::IItemsManager>::Disconnect(this);
  }

 private:
  std::vector<std::shared_ptr<GameItem>> items_;
};
