#pragma once
// The plain timed buff with its stacks.
#include "character/combo_manager.h"
#include "contracts/defence.h"
#include "engine/math/vector3.h"

class AnimationController;
class Weapon;

class EnrageCombo : public ComboManager::BaseComboEffect {
 public:
  using ComboManager::BaseComboEffect::StartEffect;
  using ComboManager::BaseComboEffect::StopEffect;

};
