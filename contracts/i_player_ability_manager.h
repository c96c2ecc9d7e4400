#pragma once
// The ability registry (PlayerAbilityManager): puts the saved abilities back at start-up.
#include "core/seam.h"

namespace contracts {

class IPlayerAbilityManager {
 public:
  class Unconnected;
  virtual ~IPlayerAbilityManager() = default;
  // Loads the ability slots from the loadout and enables them.
  virtual void RestoreAbilities() = 0;
};

class IPlayerAbilityManager::Unconnected final : public IPlayerAbilityManager {
 public:
  void RestoreAbilities() override {}
};

}  // namespace contracts
