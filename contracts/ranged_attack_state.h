/*
 * Pairs the ranged attack states with their names; None is -1, so a zero-initialised value reads
 * as Idle and not as None.
 */
#pragma once
// State of a ranged attack.
#include "engine/base/enum_names.h"

enum class RangedAttackState {
  None = -1,
  Idle = 0,
  Shoot = 1,
  Recharge = 2,
  ShootInFriendly = 3,
};
ENUM_NAMES(RangedAttackState, "RangedAttackState",
           {RangedAttackState::None, "None"},
           {RangedAttackState::Idle, "Idle"},
           {RangedAttackState::Shoot, "Shoot"},
           {RangedAttackState::Recharge, "Recharge"},
           {RangedAttackState::ShootInFriendly, "ShootInFriendly"})
