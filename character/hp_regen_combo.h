#pragma once
// Instant: health by a share of its maximum, growing with the multiplier (not capped at the maximum).
#include "character/combo_manager.h"
#include "contracts/defence.h"
#include "engine/math/vector3.h"

class AnimationController;
class Weapon;

class HPRegenCombo : public ComboManager::BaseComboEffect {
 public:
  using ComboManager::BaseComboEffect::StartEffect;
  using ComboManager::BaseComboEffect::StopEffect;
  float PerKillHPRegen = 0.05f;
  float MaxAdditionalHPRegen = 0.5f;
  engine::Handle<::Player> player;
  void Start() override;
  void StartEffect(const ComboManager::ComboInfo& info) override;
  void StopEffect(const ComboManager::ComboInfo&) override {}
};
