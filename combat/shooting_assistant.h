#pragma once
// On the character's shooting states: fires the current ranged weapon once per pass.
#include "engine/animation/state_machine_behaviour.h"
#include "engine/scene/component.h"

class WeaponController;

class ShootingAssistant : public engine::StateMachineBehaviour {
 public:
  engine::Handle<WeaponController> weaponController;
  bool shooted = false;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void WeaponControllerInitialize(engine::Animator& animator);
};
