/*
 * Fills one frame's look, move and action records from named axes and buttons; look goes in raw,
 * movement through the pad filter.
 */
#include "camera/input/fps_input.h"

#include "camera/input/input_wrapper.h"
#include "camera/utils/cursor_locking.h"
#include "engine/input/input.h"

namespace Game::Character::Input {

void FPSInput::UpdateInput(InputArray& inputs) {
  engine::Vector2 rotate(InputWrapper::GetAxis("Horizontal_R"), InputWrapper::GetAxis("Vertical_R"));
  // The mouse replaces a zero stick reading only while the cursor is locked, so a free pointer
  // leaves the view still.
  if (IsZero(rotate) && Utils::CursorLocking::IsLocked)
    rotate = engine::Vector2(InputWrapper::GetAxis("Mouse X"), InputWrapper::GetAxis("Mouse Y"));
  SetInput(inputs, InputType::Rotate, rotate);

  // Needs the filter that GameInput::Awake creates.
  padFilter->AddSample(engine::Vector2(InputWrapper::GetAxis("Horizontal"), InputWrapper::GetAxis("Vertical")));
  SetInput(inputs, InputType::Move, padFilter->GetValue());

  // An axis reading of 0.5 is not a press; 0.6 is.
  SetInput(inputs, InputType::Aim, AlwaysAim || InputWrapper::GetAxis("Aim") > 0.5f || InputWrapper::GetButton("Aim"));
  SetInput(inputs, InputType::Fire, InputWrapper::GetAxis("Fire") > 0.5f || InputWrapper::GetButton("Fire"));
  // The C key bypasses InputWrapper, so it is read whatever Mobile says.
  SetInput(inputs, InputType::Crouch, engine::Input::GetKey(engine::KeyCode::C) || InputWrapper::GetButton("Crouch"));
  SetInput(inputs, InputType::Walk, InputWrapper::GetButton("Walk"));
  SetInput(inputs, InputType::Jump, InputWrapper::GetButton("Jump"));
  SetInput(inputs, InputType::Sprint, InputWrapper::GetButton("Sprint"));
}

}  // namespace Game::Character::Input
