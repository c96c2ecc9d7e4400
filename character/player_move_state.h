#pragma once
// The player's move states and what one physics step's choice of them looks like to listeners.
#include "contracts/attack_state.h"
#include "engine/base/enum_names.h"

namespace character {

enum class PlayerMoveState { Default = 0, Aim = 1, Crouch = 2, Sprint = 3, Fly = 4, FlySprint = 5, FlyAim = 6 };

ENUM_NAMES(PlayerMoveState, "Player+MoveState", {PlayerMoveState::Default, "Default"}, {PlayerMoveState::Aim, "Aim"},
           {PlayerMoveState::Crouch, "Crouch"}, {PlayerMoveState::Sprint, "Sprint"}, {PlayerMoveState::Fly, "Fly"},
           {PlayerMoveState::FlySprint, "FlySprint"}, {PlayerMoveState::FlyAim, "FlyAim"})

// One step's move state: the one before, the one chosen, the attack state it was chosen with, and
// whether super flight is close to walls.
struct PlayerMoveStep {
  PlayerMoveState previous = PlayerMoveState::Default;
  PlayerMoveState current = PlayerMoveState::Default;
  ::AttackState attack;
  bool flyNearWalls = false;
};

}  // namespace character
