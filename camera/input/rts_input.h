#pragma once
// Strategy-view preset.
#include "camera/input/game_input.h"
#include "camera/input/mouse_pan_rot_direction.h"

namespace Game::Character::Input {

class RTSInput : public GameInput {
 public:
  MousePanRotDirection MouseRotateDirection = MousePanRotDirection::Horizontal_R;

  ::Game::Character::Input::InputPreset PresetType() const override { return InputPreset::RTS; }
  void UpdateInput(InputArray& inputs) override;

  // The "RotatePan" mouse rotation and the wheel / key zoom shared with the role-playing view.
  static void RotatePanAndZoom(InputArray& inputs, MousePanRotDirection direction);
  // (L - R, 0) from "RotateLeft" and "RotateRight".
  static engine::Vector2 KeyRotation();

 private:
  // Seconds the pan button has been held.
  float panTimeout = 0.0f;
};

}  // namespace Game::Character::Input
