#pragma once
// The shop item of a super power: an active or passive ability switched on and off by the
// ability registry.
#include <cstdint>
#include <vector>

#include "contracts/game_item.h"

class GameItemAbility : public GameItem {
 public:
  bool IsActive = false;
  // IDs of the skins that belong to the power.
  std::vector<int32_t> RelatedSkins;

  // Switch the power on and off; the base does nothing.
  virtual void Enable() {}
  virtual void Disable() {}
};
