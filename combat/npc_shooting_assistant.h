#pragma once
// On a smart NPC's shooting states: fires its current weapon once per pass of the state.
#include "engine/animation/state_machine_behaviour.h"
#include "engine/scene/component.h"

class SmartHumanoidWeaponController;

class NPCShootingAssistant : public engine::StateMachineBehaviour {
 public:
  engine::Handle<SmartHumanoidWeaponController> weaponController;
  bool shooted = false;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
};
