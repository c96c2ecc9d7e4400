#pragma once
// The player's attack and aim in a physics step: the fire and aim inputs, the crosshair of the
// auto-aim, the attack state and the attack it allows, the aim of the chosen move state and the
// look target.
#include "contracts/attack_state.h"
#include "engine/math/vector3.h"
#include "engine/scene/object.h"

class Player;

namespace contracts {
class IWeaponController;
}

namespace character {

class PlayerAttackAim {
 public:
  // The look target of the step.
  engine::Vector3 lookPos;

  PlayerAttackAim() = default;
  // A copy starts afresh.
  PlayerAttackAim(const PlayerAttackAim&) {}
  PlayerAttackAim& operator=(const PlayerAttackAim&) = delete;

  // The owner's weapon controller, looked up once.
  contracts::IWeaponController* WeaponController(::Player& owner);
  // The camera's forward axis, mirrored ahead of the owner when it points behind; without a
  // camera the owner's forward axis.
  static engine::Vector3 LookVector(const ::Player& owner);
  // The fire and aim inputs: the crosshair follows, the attack state is updated and an attack it
  // allows starts. aim tells whether the aim input holds with a ranged weapon.
  ::AttackState Begin(::Player& owner, bool& aim);
  // The aim of the chosen move state and the look target; no attack while walking to a car or
  // swimming.
  void Finish(::Player& owner, ::AttackState& attack);

 private:
  engine::Handle<contracts::IWeaponController> weaponController_;
};

}  // namespace character
