#pragma once
// The shop's ammunition item of one type.
#include "contracts/ammo_types.h"
#include "contracts/game_item.h"

class GameItemAmmo : public GameItem {
 public:
  ::AmmoTypes AmmoType = ::AmmoTypes::None;
};
