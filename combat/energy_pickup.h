#pragma once
#include "combat/pick_up.h"

// Adds to the player's stamina.
class EnergyPickup : public PickUp {
 public:
  static void Bind();
  float enegryCountInPickUp = 35;
  void TakePickUp() override;
};
