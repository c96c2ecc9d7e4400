/*
 * Declares the preset that reports itself as FPS and fills the records in its own update.
 */
#pragma once
// First-person preset, through InputWrapper.
#include "camera/input/game_input.h"

namespace Game::Character::Input {

class FPSInput : public GameInput {
 public:
  bool AlwaysAim = false;

  ::Game::Character::Input::InputPreset PresetType() const override { return InputPreset::FPS; }
  // Called from InputManager::GameUpdate while this preset is current.
  void UpdateInput(InputArray& inputs) override;
};

}  // namespace Game::Character::Input
