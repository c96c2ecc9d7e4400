#pragma once
// The player's move, animation and air speeds raised by a percentage per stack.
#include "character/combo_manager.h"
#include "contracts/defence.h"
#include "engine/math/vector3.h"

class AnimationController;
class Weapon;

class SpeedBurstCombo : public ComboManager::BaseComboEffect {
 public:
  using ComboManager::BaseComboEffect::StartEffect;
  using ComboManager::BaseComboEffect::StopEffect;
  float SpeedPercentPerStack = 10;
  engine::Handle<::AnimationController> animationController;
  engine::Vector3 originalSpeedMults;
  float originalAirSpeed = 0;
  void Start() override;
  void AddStackEffect() override;
  void ClearStacksEffects() override;
};
