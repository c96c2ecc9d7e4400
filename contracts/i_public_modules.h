#pragma once
// The advertising hub's game mode, death counter, player state and interstitials (PublicModules).
#include <string>

#include "contracts/vehicle_type.h"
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
  // The player's vehicle kind for statistics (None on foot).
  virtual void SetCurrentPlayerState(VehicleType type) = 0;
  // When interstitials are allowed, asks for one at that placement.
  virtual void ShowIntertestial(const std::string& uiName) = 0;
};

class IPublicModules::Unconnected final : public IPublicModules {
 public:
  GameMode SelectedGameMode() const override { return GameMode::CRIME; }
  int GetGameDieCountAndIncree() override { return 0; }
  void SetCurrentPlayerState(VehicleType) override {}
  void ShowIntertestial(const std::string&) override {}
};

}  // namespace contracts
