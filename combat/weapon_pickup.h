#pragma once
#include <cstdint>

#include "combat/pick_up.h"

class GameItemWeapon;

// Gives (or, when owned, refills) and equips a weapon item.
class WeaponPickup : public PickUp {
 public:
  static void Bind();
  int32_t GameItemWeaponId = 0;
  GameItemWeapon* WeaponItem = nullptr;
  void TakePickUp() override;
};
