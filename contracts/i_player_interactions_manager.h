#pragma once
// Who the player is and what the player is doing (PlayerInteractionsManager).
#include "core/seam.h"

class HitEntity;

namespace contracts {

class IPlayer;

class IPlayerInteractionsManager {
 public:
  class Unconnected;
  virtual ~IPlayerInteractionsManager() = default;
  // The current player, or null.
  virtual IPlayer* CurrentPlayer() = 0;
  // The current player as a hit entity, or null.
  virtual HitEntity* PlayerEntity() = 0;
  // The player sits in a vehicle.
  virtual bool InVehicle() = 0;
  // The player died in the vehicle it sits in.
  virtual void DieInCar() = 0;
};

class IPlayerInteractionsManager::Unconnected final : public IPlayerInteractionsManager {
 public:
  IPlayer* CurrentPlayer() override { return nullptr; }
  HitEntity* PlayerEntity() override { return nullptr; }
  bool InVehicle() override { return false; }
  void DieInCar() override {
    core::seam_detail::NotConnected(logged_, "PlayerInteractionsManager", core::seam_detail::Level::Info);
  }

 private:
  core::seam_detail::Notice logged_;
};

}  // namespace contracts
