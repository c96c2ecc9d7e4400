#pragma once
// The player's values in the profile (the progress reset's part of it so far).
#include <string>

#include "character/player_info_type.h"

class PlayerInfoManager {
 public:
  // The profile name of a value: its type's name followed by "PlayerInfo".
  static std::string KeyOf(PlayerInfoType type);
  // Values kept by a progress reset.
  static bool IsNotClearedInfo(PlayerInfoType type);
  // Removes every stored value that a reset clears, then sets the stored gems to the total ever
  // received.
  static void ClearPlayerInfo();
};
