#pragma once
// Where the movement controller reads the player's upgradable statistics (melee attack speed,
// super flight speed). With none connected the controller keeps its own speeds.
#include "contracts/stats_list.h"
#include "core/seam.h"

namespace contracts {

class IPlayerStatSource {
 public:
  class Unconnected;
  virtual ~IPlayerStatSource() = default;
  virtual float PlayerStat(StatsList stat) const = 0;
};

class IPlayerStatSource::Unconnected final : public IPlayerStatSource {
 public:
  // No upgrade.
  float PlayerStat(StatsList) const override { return Skip(), 1.0f; }

 private:
  void Skip() const { core::seam_detail::NotConnected(logged_, "PlayerStatSource", core::seam_detail::Level::Info); }
  mutable core::seam_detail::Notice logged_;
};

}  // namespace contracts
