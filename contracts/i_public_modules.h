#pragma once
// The advertising hub's game mode and death counter (PublicModules).
#include "core/game_mode.h"
#include "core/seam.h"

namespace contracts {

class IPublicModules {
 public:
  class Unconnected;
  virtual ~IPublicModules() = default;
  // The game mode the game scene starts in.
  virtual GameMode SelectedGameMode() const = 0;
  // The stored death count; stores it plus one.
  virtual int GetGameDieCountAndIncree() = 0;
};

class IPublicModules::Unconnected final : public IPublicModules {
 public:
  GameMode SelectedGameMode() const override { return GameMode::CRIME; }
  int GetGameDieCountAndIncree() override { return 0; }
};

}  // namespace contracts
