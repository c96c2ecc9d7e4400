#pragma once
// A preset written by calls from other code; its records keep their values between steps.
#include "camera/input/game_input.h"

namespace Game::Character::Input {

class CustomInput : public GameInput {
 public:
  ::Game::Character::Input::InputPreset PresetType() const override { return InputPreset::Custom; }
  // Only turns off the clearing of the records (no filters).
  void Awake() override { ResetInputArray = false; }
  void UpdateInput(InputArray&) override {}

  // Each writes its record of the input manager and marks it valid, enabled or not.
  void OnPan(engine::Vector2 v) { Write(InputType::Pan, v); }
  void OnZoom(float v) { Write(InputType::Zoom, v); }
  void OnRotate(engine::Vector2 v) { Write(InputType::Rotate, v); }
  void OnMove(engine::Vector2 v) { Write(InputType::Move, v); }
  void OnAim(bool v) { Write(InputType::Aim, v); }
  void OnFire(bool v) { Write(InputType::Fire, v); }
  void OnCrouch(bool v) { Write(InputType::Crouch, v); }
  void OnWalk(bool v) { Write(InputType::Walk, v); }
  void OnSprint(bool v) { Write(InputType::Sprint, v); }
  void OnJump(bool v) { Write(InputType::Jump, v); }
  void OnDie(bool v) { Write(InputType::Die, v); }
  // The world point under the pointer, when one is found.
  void OnWaypoint();

 private:
  static void Write(InputType type, InputValue value);
};

}  // namespace Game::Character::Input
