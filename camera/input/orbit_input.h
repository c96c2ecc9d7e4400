#pragma once
// Orbit preset: touch gestures on a device, mouse and named axes in development.
#include "camera/input/game_input.h"

namespace Game::Character::Input {

class OrbitInput : public GameInput {
 public:
  ::Game::Character::Input::InputPreset PresetType() const override { return InputPreset::Orbit; }
  void UpdateInput(InputArray& inputs) override;
};

}  // namespace Game::Character::Input
