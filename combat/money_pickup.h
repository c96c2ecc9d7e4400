#pragma once
#include "combat/pick_up.h"

// Money between PickUpManager::MinMoney and MaxMoney, both included.
class MoneyPickup : public PickUp {
 public:
  static void Bind();
  void TakePickUp() override;
};
