#pragma once
// The shop's bought-item counts: one table for items bought with money, one for gems.
#include <cstdint>
#include <map>

#include "engine/scene/component.h"

class ShopManager : public engine::Behaviour {
 public:
  static constexpr const char* BoughtItemsKeys = "BoughtItemsKeys";
  static constexpr const char* GemsBoughtItemsKeys = "GemsBoughtItemsKeys";

  static ShopManager* Instance() { return instance_.get(); }

  // Clears the bought-item key array and, unless coinsOnly, the gem-bought one.
  static void ClearBI(bool coinsOnly);

  // The count of an item in the gem or the money table; 0 when absent.
  int GetBIValue(int32_t id, bool inGems) const;
  // Sets (adds or overwrites) the count in the chosen table.
  void SetBIValue(int32_t id, int value, bool inGems);

  void Awake() override {
    if (!instance_) instance_ = this;
  }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  std::map<int32_t, int> BoughtItemsCoins;
  std::map<int32_t, int> BoughtItemsGems;
  static inline engine::Handle<ShopManager> instance_;
};
