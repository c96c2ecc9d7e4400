#pragma once
// One physics step's worth of movement input for the movement controller. The player's control
// loop and the AI drivers fill it alike; it refers to nobody.
#include "contracts/attack_state.h"
#include "engine/math/vector3.h"

namespace animation_controller_detail {

struct Input {
  engine::Vector3 camMove;    // world-space move direction, length 0..1
  engine::Vector3 inputMove;  // raw stick: x strafe, y forward
  engine::Vector3 lookPos;    // world point to look and aim at
  bool crouch = false;
  bool jump = false;
  bool die = false;
  bool reset = false;
  bool smoothAimRotation = false;
  bool aimTurn = false;
  bool sprint = false;
  bool shootRope = false;
  bool fly = false;
  // The attack summary of the step; no aim and no attack unless set.
  ::AttackState AttackState = [] {
    ::AttackState cleared;
    cleared.Clear();
    return cleared;
  }();
};

}  // namespace animation_controller_detail
