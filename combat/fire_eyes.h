#pragma once
// The two-eyed laser: a second muzzle for the second line.
#include "combat/ranged_weapon.h"

class FireEyes : public RangedWeapon {
 public:
  engine::Handle<engine::Transform> SecondMuzzle;
};
