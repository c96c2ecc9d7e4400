#pragma once
// The player's reserve of one ammunition type, kept in the shop's owned-items table.
#include "engine/scene/component.h"

class GameItemAmmo;

class JointAmmoContainer : public engine::Behaviour {
 public:
  ::GameItemAmmo* GameItemAmmo = nullptr;
  int ammoCount = 0;

  int AmmoCount() const { return GetAmmoCount(); }
  void SetAmmoCount(int value) { ammoCount = value; }
  virtual int GetAmmoCount() const { return ammoCount; }

  // Writes the count to the owned-items table (which stores it).
  void SaveAmmo();
  // Reads the count back from the owned-items table.
  void UpdateAmmo();
};
