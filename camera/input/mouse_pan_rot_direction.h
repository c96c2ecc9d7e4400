#pragma once
// Which mouse axis, and which sign, turns the strategy and role-playing views.
#include "engine/base/enum_names.h"

namespace Game::Character::Input {

enum class MousePanRotDirection {
  Horizontal_R = 1,
  Horizontal_L = -1,
  Vertical_U = 2,
  Vertical_D = -2,
};
ENUM_NAMES(MousePanRotDirection, "Game.Character.Input.MousePanRotDirection",
           {MousePanRotDirection::Horizontal_R, "Horizontal_R"},
           {MousePanRotDirection::Horizontal_L, "Horizontal_L"},
           {MousePanRotDirection::Vertical_U, "Vertical_U"},
           {MousePanRotDirection::Vertical_D, "Vertical_D"})

}  // namespace Game::Character::Input
