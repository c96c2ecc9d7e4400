#pragma once
// How the role-playing view moves the character: to a clicked point or by the stick.
#include "engine/base/enum_names.h"

namespace Game::Character::Input {

enum class MoveMethod {
  Waypoint = 0,
  Stick = 1,
};
ENUM_NAMES(MoveMethod, "Game.Character.Input.MoveMethod",
           {MoveMethod::Waypoint, "Waypoint"},
           {MoveMethod::Stick, "Stick"})

}  // namespace Game::Character::Input
