#pragma once
// A wearable item: the skin slots it occupies, the first being its primary slot.
#include <vector>

#include "contracts/game_item.h"
#include "contracts/skin_slot.h"

class GameItemSkin : public GameItem {
 public:
  std::vector<SkinSlot> OccupiedSlots;
};
