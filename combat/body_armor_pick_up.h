#pragma once
#include "combat/pick_up.h"

// One body armour into the stock, put on at once when none is worn.
class BodyArmorPickUp : public PickUp {
 public:
  static void Bind();
  void TakePickUp() override;
};
