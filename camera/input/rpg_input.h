/*
 * Declares a preset whose two public options select the mouse axis that turns the view and the way
 * movement is given.
 */
#pragma once
// Role-playing-view preset.
#include "camera/input/game_input.h"
#include "camera/input/mouse_pan_rot_direction.h"
#include "camera/input/move_method.h"

namespace Game::Character::Input {

class RPGInput : public GameInput {
 public:
  MousePanRotDirection MouseRotateDirection = MousePanRotDirection::Horizontal_R;
  // Stick writes Move; Waypoint writes WaypointPos instead.
  MoveMethod MoveOption = MoveMethod::Waypoint;

  ::Game::Character::Input::InputPreset PresetType() const override { return InputPreset::RPG; }
  void UpdateInput(InputArray& inputs) override;
};

}  // namespace Game::Character::Input
