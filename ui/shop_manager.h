#pragma once
// The shop's bought-item counts: one table for items bought with money, one for gems.
#include <cstdint>
#include <functional>
#include <map>

#include "contracts/i_shop_manager.h"
#include "core/scene_singleton.h"

class GameItem;

// The first manager to wake is the shop; it offers itself to the other subsystems.
class ShopManager : public core::SceneSingleton<ShopManager>, public contracts::IShopManager {
 public:
  static constexpr const char* BoughtItemsKeys = "BoughtItemsKeys";
  static constexpr const char* GemsBoughtItemsKeys = "GemsBoughtItemsKeys";
  // The counts beside each key array, element for element.
  static constexpr const char* BoughtItemsValues = "BoughtItemsValues";
  static constexpr const char* GemsBoughtItemsValues = "GemsBoughtItemsValues";

  static ShopManager* Instance() { return Find(); }

  // Clears the bought-item key array and, unless coinsOnly, the gem-bought one.
  static void ClearBI(bool coinsOnly);

  // The count of an item in the gem or the money table (loaded from the profile on first use);
  // 0 when absent.
  int GetBIValue(int32_t id, bool inGems) override;
  // Sets (adds or overwrites) the count in the chosen table, then stores both tables.
  void SetBIValue(int32_t id, int value, bool inGems) override;
  // The item's ID is a key of its table (gems when it is priced in gems, else money).
  bool BoughtAlredy(const GameItem* item) override;
  bool Available() override { return true; }

  // Adds one purchase's worth (PerStackAmount) to the item's count; an owned item of MaxAmount 1
  // changes nothing. An item with InstantEquip is equipped at once.
  void Give(GameItem* item, bool onBuy) override;
  // Equips the item through the equipment service (EquipHook), then refreshes the shop views.
  void Equip(GameItem* item, bool equipOnly) override;
  // The equipment service's equip step and the shop views' refresh, set by their owners.
  std::function<void(GameItem*, bool equipOnly)> EquipHook;
  std::function<void()> RefreshViews;

  void Awake() override {
    if (Find()) return;
    SceneSingleton::Awake();
    core::Seam<contracts::IShopManager>::Connect(this);
  }
  void OnDestroy() override {
    SceneSingleton::OnDestroy();
    core::Seam<contracts::IShopManager>::Disconnect(this);
  }

 private:
  void LoadTables();
  void SaveTables() const;
  bool loaded_ = false;
  std::map<int32_t, int> BoughtItemsCoins;
  std::map<int32_t, int> BoughtItemsGems;
};
