#pragma once
// Hides the worn accessories that must not show inside the vehicle passed first (a hat, a cape).
#include <vector>

#include "character/base_player_action.h"
#include "contracts/skin_slot.h"

class GameItemAccessory;

class HideAccessorys : public BasePlayerAction {
 public:
  static void Bind();
  std::vector<SkinSlot> slots;
  // The item being examined.
  GameItemAccessory* accessoryToCheck = nullptr;

  HideAccessorys() = default;
  HideAccessorys(const HideAccessorys& o) : BasePlayerAction(o), slots(o.slots) {}

  void Act(const std::vector<std::any>& theObjects) override;
};
