/*
 * Hooks into the buff's stack cycle: AddStackEffect runs while the count is below MaxStacks, 1 by
 * default, and ClearStacksEffects when the buff stops, by default 5 seconds after its start.
 */
#pragma once
// A weapon's damage raised by a percentage per stack.
#include "character/combo_manager.h"
#include "contracts/defence.h"
#include "contracts/i_weapon.h"
#include "engine/math/vector3.h"

class AnimationController;

class DamageBurstCombo : public ComboManager::BaseComboEffect {
 public:
  using ComboManager::BaseComboEffect::StartEffect;
  using ComboManager::BaseComboEffect::StopEffect;
  float DamagePercentPerStack = 10;
  engine::Handle<contracts::IWeapon> linkedWeapon;
  float originalDamage = 0;
  void Start() override;
  void AddStackEffect() override;
  void ClearStacksEffects() override;
};
