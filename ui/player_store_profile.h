#pragma once
// The player's loadout: item IDs by loadout key ("WeaponSlot" + index for weapon slots).
#include <map>
#include <string>

class PlayerStoreProfile {
 public:
  static constexpr const char* LoadoutKey = "Loadout";
  // Deletes the stored loadout.
  static void ClearLoadout();
  // The loadout in use.
  static std::map<std::string, int>& CurrentLoadout();
  // Stores the loadout (counted until the loadout store is built).
  static void SaveLoadout();
  static int SaveCount();
};

class Loadout {
 public:
  static std::string KeyFromWeaponSlot(int slotIndex) { return "WeaponSlot" + std::to_string(slotIndex); }
};
