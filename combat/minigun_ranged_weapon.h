#pragma once
// A gun whose barrel spins up before the first shot.
#include "combat/ranged_weapon.h"

class MinigunRangedWeapon : public RangedWeapon {
 public:
  engine::Handle<engine::GameObject> RotatedObject;
  engine::Handle<engine::Transform> RotationAxisY;
  float RotateToShooting = 10;
  float CrankingCounter = 1;
  float currentRotateSpeed = 0;

  void DeInit() override {
    RangedWeapon::DeInit();
    currentRotateSpeed = 0;
  }
  RangedAttackState GetRangedAttackState() override;
  void FixedUpdate() override;
};
