#pragma once
// The mission boss's damageable part.
#include "contracts/hit_entity.h"

class BossHitEntity : public HitEntity {
 public:
  static void Bind();
};
