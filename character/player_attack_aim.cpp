/*
 * Splits the attack and aim of a step into two halves around the choice of the move state. Begin
 * reads the inputs, starts an attack and reports whether aiming is possible; Finish reads the
 * state chosen by then, completes the AttackState and may still clear it.
 */
#include "character/player_attack_aim.h"

#include "character/animation_controller.h"
#include "character/player.h"
#include "contracts/i_input_manager.h"
#include "contracts/i_ranged_weapon.h"
#include "contracts/i_target_manager.h"
#include "contracts/i_weapon_controller.h"

namespace character {

using engine::Vector3;

contracts::IWeaponController* PlayerAttackAim::WeaponController(::Player& owner) {
  // An empty handle counts as not looked up, so an owner without a controller is searched again on
  // the next call.
  if (!weaponController_) weaponController_ = owner.GetComponent<contracts::IWeaponController>();
  return weaponController_.get();
}

Vector3 PlayerAttackAim::LookVector(const ::Player& owner) {
  Vector3 forward = owner.transform()->forward();
  const engine::Transform* c = owner.cam.get();
  if (!c) return forward;
  Vector3 look = c->forward();
  float dot = Vector3::Dot(look, forward);
  // Flips the part along forward and keeps the rest: with forward (0, 0, 1) and look (0.6, 0,
  // -0.8), dot is -0.8 and the result is (0.6, 0, 0.8).
  if (dot < 0) look = look - forward * (2 * dot);
  return look;
}

::AttackState PlayerAttackAim::Begin(::Player& owner, bool& aim) {
  AnimationController* ac = owner.animController.get();
  contracts::IInputManager* im = owner.controls.inputManager.get();
  contracts::IWeaponController* wc = WeaponController(owner);
  bool fireInput = im && im->GetInput<bool>(InputType::Fire, false);
  bool aimInput = im && im->GetInput<bool>(InputType::Aim, false);
  bool fire = fireInput && !owner.Dead && ac && ac->CanShootInCurrentState();
  bool rangedWeapon = wc && dynamic_cast<contracts::IRangedWeapon*>(wc->GetCurrentWeapon()) != nullptr;
  aim = aimInput && !owner.Dead && !owner.controls.inputs.shootRope && ac && (ac->AnimOnGround || owner.IsFlying()) &&
        rangedWeapon;

  // Called with false as well, so the auto-aim also learns when firing stops.
  if (contracts::ITargetManager* targets = core::Seam<contracts::ITargetManager>::Find())
    targets->FollowAutoAimTarget(fire);

  ::AttackState attack = owner.UpdateAttackState(fire);
  if (attack.CanAttack && wc) wc->Attack();
  return attack;
}

void PlayerAttackAim::Finish(::Player& owner, ::AttackState& attack) {
  attack.Aim = owner.state == ::Player::MoveState::Aim || owner.state == ::Player::MoveState::FlyAim;
  owner.Aim(attack.Aim);
  lookPos = owner.transform()->position() + LookVector(owner) * 100;
  // Comes after Aim, so the owner has its aim even when the attack is cleared.
  if (owner.MoveToCar || owner.IsSwiming) attack.Clear();
}

}  // namespace character
