/*
 * Names the movement controller's states and gives each a text name for the enum tables.
 */
#pragma once
// States of the movement controller.
#include "engine/base/enum_names.h"

// The controller treats Move and Fly as resting states to which the others return.
enum class AnimState {
  Move = 0,
  MoveAim = 1,
  Crouch = 2,
  Death = 3,
  Obstacle = 4,
  Jump = 5,
  WallClimb = 6,
  GetInOutVehicle = 7,
  Fly = 8,
  FlyAim = 9,
};
// A new state needs its own entry here too.
ENUM_NAMES(AnimState, "AnimState",
           {AnimState::Move, "Move"},
           {AnimState::MoveAim, "MoveAim"},
           {AnimState::Crouch, "Crouch"},
           {AnimState::Death, "Death"},
           {AnimState::Obstacle, "Obstacle"},
           {AnimState::Jump, "Jump"},
           {AnimState::WallClimb, "WallClimb"},
           {AnimState::GetInOutVehicle, "GetInOutVehicle"},
           {AnimState::Fly, "Fly"},
           {AnimState::FlyAim, "FlyAim"})
