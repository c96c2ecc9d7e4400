#pragma once
// The player's current loadout and its place in the profile ("Loadout").
#include "contracts/loadout.h"

class PlayerStoreProfile {
 public:
  static constexpr const char* LoadoutKey = "Loadout";
  // The loadout in use; read from the profile on first use in each world.
  static Loadout& CurrentLoadout();
  // Reads the stored loadout; without one (or with an unreadable one, which is logged) a new
  // loadout is used, stored at the next save.
  static void LoadLoadout();
  // Stores the current loadout under "Loadout".
  static void SaveLoadout();
  // Deletes the stored loadout.
  static void ClearLoadout();
  // Saves made in this world.
  static int SaveCount();
};
