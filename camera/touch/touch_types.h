/*
 * Shared vocabulary of the touch controls; kinds and sides also get text names through ENUM_NAMES.
 */
#pragma once
// The kinds of touch control, the screen halves they accept touches in and the touch states.
#include "engine/base/enum_names.h"

namespace Game::Character::Input {

enum class ControlType { None = 0, Stick = 1, CameraPanel = 2, Button = 3, Zoom = 4, Rotate = 5, Pan = 6 };
enum class ControlSide { Left = 0, Right = 1, Arbitrary = 2 };
// GetActiveTouchCount skips only Invalid, so a record in End still counts as active.
enum class TouchStatus { Invalid = 0, Start = 1, Stationary = 2, Moving = 3, End = 4 };

}  // namespace Game::Character::Input

// Enumerators are paired with their text by hand, so a new kind or side needs its own entry in
// these lists; TouchStatus has none here.
ENUM_NAMES(Game::Character::Input::ControlType, "ControlType", {Game::Character::Input::ControlType::None, "None"},
           {Game::Character::Input::ControlType::Stick, "Stick"}, {Game::Character::Input::ControlType::CameraPanel, "CameraPanel"},
           {Game::Character::Input::ControlType::Button, "Button"}, {Game::Character::Input::ControlType::Zoom, "Zoom"},
           {Game::Character::Input::ControlType::Rotate, "Rotate"}, {Game::Character::Input::ControlType::Pan, "Pan"})
ENUM_NAMES(Game::Character::Input::ControlSide, "ControlSide", {Game::Character::Input::ControlSide::Left, "Left"},
           {Game::Character::Input::ControlSide::Right, "Right"}, {Game::Character::Input::ControlSide::Arbitrary, "Arbitrary"})
