#pragma once
// On a smart NPC's melee states: strikes once on the state's first update.
#include "engine/animation/state_machine_behaviour.h"
#include "engine/scene/component.h"

class SmartHumanoidWeaponController;

class NPCMeleeHitAssistant : public engine::StateMachineBehaviour {
 public:
  engine::Handle<SmartHumanoidWeaponController> weaponController;
  bool hitDone = false;
  int meleeState = 0;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
};
