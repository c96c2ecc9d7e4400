#pragma once
// On the character's melee states: opens the damage window of the animation once per pass.
#include "engine/animation/state_machine_behaviour.h"
#include "engine/scene/component.h"

class WeaponController;

class MeleeHitAssistant : public engine::StateMachineBehaviour {
 public:
  engine::Handle<WeaponController> weaponController;
  int previousInteger = 0;
  int meleeAttackState = 0;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void WeaponControllerInitialize(engine::Animator& animator);
};
