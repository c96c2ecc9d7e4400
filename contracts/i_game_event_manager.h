#pragma once
// The quest engine of the game scene (GameEventManager): its event sink, the marked quest, the
// quest arrow and the game modes' start points.
#include <vector>

#include "contracts/game_mode_data.h"
#include "core/seam.h"

class IEvent;
class Qwest;

namespace contracts {

class IGameEventManager {
 public:
  class Unconnected;
  virtual ~IGameEventManager() = default;
  // The event sink, or null while no quest engine is in the scene.
  virtual IEvent* Event() = 0;
  // The quest the player follows, or null.
  virtual Qwest* MarkedQwest() = 0;
  // Aims the quest arrow at the marked quest's current target.
  virtual void RefreshQwestArrow() = 0;
  virtual const std::vector<GameModeData>& GameModeSettings() const = 0;
  // A massacre task is running (it takes the player's interactions away).
  virtual bool MassacreTaskActive() const = 0;
};

class IGameEventManager::Unconnected final : public IGameEventManager {
 public:
  IEvent* Event() override { return nullptr; }
  Qwest* MarkedQwest() override { return nullptr; }
  void RefreshQwestArrow() override {}
  const std::vector<GameModeData>& GameModeSettings() const override { return none_; }
  bool MassacreTaskActive() const override { return false; }

 private:
  std::vector<GameModeData> none_;
};

}  // namespace contracts
