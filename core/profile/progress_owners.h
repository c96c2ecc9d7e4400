#pragma once
// Owners of progress outside the core runtime register how their saved progress is cleared;
// the progress reset calls them in its fixed order.
#include <functional>
#include <string>
#include <vector>

struct ProgressOwners {
  std::function<std::vector<std::string>()> statNames;    // StatsList member names
  std::function<std::vector<std::string>()> weaponNames;  // WeaponNameList member names
  std::function<void(bool coinsOnly)> clearBoughtItems;   // ShopManager.ClearBI
  std::function<void()> clearLoadout;                     // PlayerStoreProfile.ClearLoadout
  std::function<void()> clearPlayerRelations;             // FactionsManager.ClearPlayerRelations
  std::function<void()> clearPlayerInfo;                  // PlayerInfoManager.ClearPlayerInfo
  std::function<void()> clearGarageInfo;                  // GarageManager.ClearGarageInfo

  static ProgressOwners& Instance();
};
