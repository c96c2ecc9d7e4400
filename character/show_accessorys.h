#pragma once
// Shows the attachment points of the listed slots again, whatever is worn.
#include <vector>

#include "character/base_player_action.h"
#include "contracts/skin_slot.h"

class ShowAccessorys : public BasePlayerAction {
 public:
  static void Bind();
  std::vector<SkinSlot> slots;

  void Act(const std::vector<std::any>& theObjects) override;
};
