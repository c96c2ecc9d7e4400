#pragma once
// The shop's bought-item counts: one table for items bought with money, one for gems.
#include <cstdint>
#include <functional>
#include <map>

#include "engine/scene/component.h"

class GameItem;

class ShopManager : public engine::Behaviour {
 public:
  static constexpr const char* BoughtItemsKeys = "BoughtItemsKeys";
  static constexpr const char* GemsBoughtItemsKeys = "GemsBoughtItemsKeys";
  // The counts beside each key array, element for element.
  static constexpr const char* BoughtItemsValues = "BoughtItemsValues";
  static constexpr const char* GemsBoughtItemsValues = "GemsBoughtItemsValues";

  static ShopManager* Instance() { return instance_.get(); }

  // Clears the bought-item key array and, unless coinsOnly, the gem-bought one.
  static void ClearBI(bool coinsOnly);

  // The count of an item in the gem or the money table (loaded from the profile on first use);
  // 0 when absent.
  int GetBIValue(int32_t id, bool inGems);
  // Sets (adds or overwrites) the count in the chosen table, then stores both tables.
  void SetBIValue(int32_t id, int value, bool inGems);
  // The item's ID is a key of its table (gems when it is priced in gems, else money).
  bool BoughtAlredy(const GameItem* item);

  // Adds one purchase's worth (PerStackAmount) to the item's count; an owned item of MaxAmount 1
  // changes nothing. An item with InstantEquip is equipped at once.
  void Give(GameItem* item, bool onBuy);
  // Equips the item through the equipment service (EquipHook), then refreshes the shop views.
  void Equip(GameItem* item, bool equipOnly);
  // The equipment service's equip step and the shop views' refresh, installed by their owners.
  static std::function<void(GameItem*, bool equipOnly)>& EquipHook() {
    static std::function<void(GameItem*, bool)> hook;
    return hook;
  }
  static std::function<void()>& RefreshViews() {
    static std::function<void()> hook;
    return hook;
  }

  void Awake() override {
    if (!instance_) instance_ = this;
  }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  void LoadTables();
  void SaveTables() const;
  bool loaded_ = false;
  std::map<int32_t, int> BoughtItemsCoins;
  std::map<int32_t, int> BoughtItemsGems;
  static inline engine::Handle<ShopManager> instance_;
};
