#pragma once
// The player cannot be knocked down by collisions and/or explosions while it lasts.
#include "character/combo_manager.h"
#include "contracts/defence.h"
#include "engine/math/vector3.h"

class AnimationController;
class Weapon;

class ImuneToFallCombo : public ComboManager::BaseComboEffect {
 public:
  using ComboManager::BaseComboEffect::StartEffect;
  using ComboManager::BaseComboEffect::StopEffect;
  bool CollisionInvul = false;
  bool ExplosionInvul = false;
  engine::Handle<::Player> player;
  bool originalCollisionInvul = false;
  bool originalExplosionInvul = false;
  void Start() override;
  void AddStackEffect() override;
  void ClearStacksEffects() override;
};
