#pragma once
// The item database: every shop item by its ID, read from a data asset document.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/scene/component.h"
#include "contracts/game_item.h"

// The document's content: the items in order.
class ItemsDataBase : public engine::DataAsset {
 public:
  std::vector<std::shared_ptr<GameItem>> Items;
  void OnEnable() override {}
  void OnDisable() override {}
};

class ItemsManager : public engine::Behaviour {
 public:
  static constexpr const char* DefaultDatabasePath = "Items/ItemDatabase";

  static ItemsManager* Instance() { return instance_.get(); }

  // The database document (content path without extension).
  std::string DatabasePath = DefaultDatabasePath;

  // The item with that ID, or none.
  GameItem* GetItem(int32_t id) const;
  // Reads the database; a broken document, or one with an item ID twice or an ID of 0, is refused
  // whole with an error naming the file and the item, and the manager keeps no items.
  bool Load();
  const std::vector<std::shared_ptr<GameItem>>& Items() const { return items_; }

  ItemsManager() = default;
  ItemsManager(const ItemsManager& o) : engine::Behaviour(o), DatabasePath(o.DatabasePath) {}

  void Awake() override;
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  std::vector<std::shared_ptr<GameItem>> items_;
  static inline engine::Handle<ItemsManager> instance_;
};
