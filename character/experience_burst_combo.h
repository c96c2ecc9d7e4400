/*
 * Overrides the StartEffect overload that receives the ComboInfo; the matching StopEffect overload
 * is empty, so a stop through it runs neither the stack reset nor ClearStacksEffects.
 */
#pragma once
// Instant: extra experience for the victim, growing with the multiplier.
#include "character/combo_manager.h"
#include "contracts/defence.h"
#include "engine/math/vector3.h"

class AnimationController;
class Weapon;

class ExperienceBurstCombo : public ComboManager::BaseComboEffect {
 public:
  using ComboManager::BaseComboEffect::StartEffect;
  using ComboManager::BaseComboEffect::StopEffect;
  float PerKillExpMult = 0.05f;
  float MaxAdditionalExpMult = 1;
  engine::Handle<::Player> player;
  void Start() override;
  void StartEffect(const ComboManager::ComboInfo& info) override;
  void StopEffect(const ComboManager::ComboInfo&) override {}
};
