#pragma once
// The player's loadout in the profile (the progress reset's part of it so far).
class PlayerStoreProfile {
 public:
  static constexpr const char* LoadoutKey = "Loadout";
  // Deletes the stored loadout.
  static void ClearLoadout();
};
