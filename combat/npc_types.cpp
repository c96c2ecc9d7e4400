// The animator hooks of smart NPCs and the registration of the NPC types.
#include "combat/base_controller_npc.h"
#include "combat/base_npc.h"
#include "combat/base_status_npc.h"
#include "combat/dummy_npc_sensor.h"
#include "combat/factions_manager.h"
#include "combat/humanoid_npc.h"
#include "combat/humanoid_status_npc.h"
#include "combat/install.h"
#include "combat/npc_melee_hit_assistant.h"
#include "combat/npc_shooting_assistant.h"
#include "combat/ragdoll_drowning.h"
#include "contracts/ragdoll_mark.h"
#include "combat/ragdoll_status.h"
#include "combat/ragdoll_wake_uper.h"
#include "combat/shot_per_pass.h"
#include "combat/simple_humanoid_controller.h"
#include "combat/smart_humanoid_controller.h"
#include "combat/specific_npc_links.h"
#include "combat/talking_object.h"
#include "combat/weapon_for_smart_humanoid_npc.h"
#include "engine/animation/animator.h"
#include "engine/serialization/type_registry.h"

namespace {
// The weapon layer of the smart controller the NPC runs now; forgotten when that controller goes
// back to the pool.
SmartHumanoidWeaponController* FindLayer(engine::Animator& animator, engine::Handle<SmartHumanoidWeaponController>& cache) {
  // Goes up from the animator to the NPC and asks for the controller it runs now. With no NPC, or
  // a controller that isn't smart, the cache is overwritten with null, so a layer from an earlier
  // entry doesn't linger.
  auto* npc = animator.GetComponentInParent<BaseNPC>();
  auto* smart = npc ? dynamic_cast<SmartHumanoidController*>(npc->CurrentController()) : nullptr;
  cache = smart ? smart->WeaponController.get() : nullptr;
  return cache.get();
}
}  // namespace

// The layer is looked up again on each entry because the NPC may have changed controllers since
// the last one. OnStateUpdate relies on the handle stored here.
void NPCShootingAssistant::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  SmartHumanoidWeaponController* wc = FindLayer(animator, weaponController);
  // The animation runs at the inverse of the weapon's delay: an AttackDelay of 0.5 gives
  // ShootSpeed 2. A delay of 0 or less is skipped to avoid the division and leaves ShootSpeed as
  // it was.
  if (wc)
    if (Weapon* w = wc->CurrentWeapon(); w && w->AttackDelay > 0) animator.SetFloat("ShootSpeed", 1.0f / w->AttackDelay);
  shooted = false;
}

void NPCShootingAssistant::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& stateInfo, int) {
  combat::ShootOncePerPass(weaponController.get(), shooted, stateInfo.normalizedTime);
}

void NPCMeleeHitAssistant::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  FindLayer(animator, weaponController);
  // Read once on entry, so a later change of the parameter doesn't alter which attack this state
  // deals.
  meleeState = animator.GetInteger("Melee");
  hitDone = false;
}

void NPCMeleeHitAssistant::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  if (hitDone) return;
  // Set before the layer is checked, so a missing layer also uses up the strike; there is no retry
  // until the state is entered again.
  hitDone = true;
  if (SmartHumanoidWeaponController* wc = weaponController.get()) wc->MeleeWeaponAttack(meleeState);
}

void combat::RegisterNpcTypes() {
  engine::RegisterTypes<PlayerRelations, NpcRelations, PlayerRelationsList, NpcRelationsList, RelationManager, FactionsManager>();
  engine::RegisterTypes<BaseNPC::NPCControllerLink, BaseNPC, HumanoidNPC, SpecificNPCLinks, BaseControllerNPC>();
  engine::RegisterTypes<BaseStatusNPC, HumanoidStatusNPC, TalkingObject::Phrase, TalkingObject, DummyNPCSensor>();
  engine::RegisterTypes<RagdollStatus, RagdollDamageReciever, BodyPartDamageReciever, RagdollWakeUper, RagdollDrowning, RagdollMark>();
  engine::RegisterTypes<SmartHumanoidController, SmartHumanoidCollisionTrigger, NPCSensor, SmartHumanoidAnimationController>();
  engine::RegisterTypes<SmartHumanoidWeaponController, WeaponForSmartHumanoidNPC, SimpleHumanoidController, PedestrianHumanoidController>();
  // Animator behaviours are registered one by one under a string name, apart from the component
  // types above.
  engine::StateMachineBehaviour::Register<NPCShootingAssistant>("NPCShootingAssistant");
  engine::StateMachineBehaviour::Register<NPCMeleeHitAssistant>("NPCMeleeHitAssistant");
}
