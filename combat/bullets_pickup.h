#pragma once
#include "contracts/ammo_types.h"
#include "combat/pick_up.h"

// One purchase's worth of one ammunition type.
class BulletsPickup : public PickUp {
 public:
  static void Bind();
  AmmoTypes BulletType = AmmoTypes::None;
  void TakePickUp() override;
};
