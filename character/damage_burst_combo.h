#pragma once
// A weapon's damage raised by a percentage per stack.
#include "character/combo_manager.h"
#include "contracts/defence.h"
#include "contracts/i_weapon.h"
#include "engine/math/vector3.h"
#include <functional>

class AnimationController;

class DamageBurstCombo : public ComboManager::BaseComboEffect {
 public:
  using ComboManager::BaseComboEffect::StartEffect;
  using ComboManager::BaseComboEffect::StopEffect;
  // Replaces how a weapon's damage is read and written (unset: the weapon's Damage, a melee
  // weapon through SetDamage).
  struct DamageAccess {
    std::function<float(contracts::IWeapon*)> get;
    std::function<void(contracts::IWeapon*, float)> set;
  };
  static DamageAccess& damageAccess() {
    static DamageAccess a;
    return a;
  }
  float DamagePercentPerStack = 10;
  engine::Handle<contracts::IWeapon> linkedWeapon;
  float originalDamage = 0;
  void Start() override;
  void AddStackEffect() override;
  void ClearStacksEffects() override;
};
