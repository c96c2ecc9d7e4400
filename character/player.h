#pragma once
// The player's body.
#include "character/human.h"

class Player : public Human {
 public:
  static void Bind();
  // Heals and caps at the maximum.
  void AddHealth(float amount);
  // The player drops nothing.
  void DropPickup() override {}
};
