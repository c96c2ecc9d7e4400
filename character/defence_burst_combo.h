/*
 * Takes part in the timed buff's cycle through AddStackEffect and ClearStacksEffects; both Defence
 * members are held by value, so each effect object carries its own pair.
 */
#pragma once
// The player's defence raised by a table per stack.
#include "character/combo_manager.h"
#include "contracts/defence.h"
#include "engine/math/vector3.h"

class AnimationController;
class Weapon;

class DefenceBurstCombo : public ComboManager::BaseComboEffect {
 public:
  using ComboManager::BaseComboEffect::StartEffect;
  using ComboManager::BaseComboEffect::StopEffect;
  ::Defence DefencePerStack;
  ::Defence originalDefence;
  engine::Handle<::Player> player;
  void Start() override;
  void AddStackEffect() override;
  void ClearStacksEffects() override;
};
