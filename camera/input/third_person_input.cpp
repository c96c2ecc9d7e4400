/*
 * Reads everything through Controls rather than InputWrapper, so there is no separate touch or
 * desktop branch. Rotate, Reset, Move and the action buttons are written at every step, with zero
 * or false when nothing is pressed.
 */
#include "camera/input/third_person_input.h"

#include "contracts/controls.h"
#include "camera/utils/cursor_locking.h"

namespace Game::Character::Input {

void ThirdPersonInput::UpdateInput(InputArray& inputs) {
  engine::Vector2 rotate(Controls::GetAxis(HorizontalR), Controls::GetAxis(VerticalR));
  SetInput(inputs, InputType::Rotate, rotate);
  // The stick has priority: mouse movement is used only when the stick reads zero and the cursor
  // is locked. With a free cursor the zero rotation written above stands.
  if (IsZero(rotate) && Utils::CursorLocking::IsLocked)
    SetInput(inputs, InputType::Rotate, engine::Vector2(Controls::GetAxis(MouseX), Controls::GetAxis(MouseY)));

  SetInput(inputs, InputType::Reset, Controls::GetButton(ResetButton));

  padFilter->AddSample(engine::Vector2(Controls::GetAxis(Horizontal), Controls::GetAxis(Vertical)));
  SetInput(inputs, InputType::Move, padFilter->GetValue());

  SetInput(inputs, InputType::Aim, Controls::GetButton(AimButton));
  SetInput(inputs, InputType::Fire, Controls::GetButton(FireButton));
  SetInput(inputs, InputType::Crouch, Controls::GetButton(CrouchButton));
  SetInput(inputs, InputType::Walk, Controls::GetButton(WalkButton));
  SetInput(inputs, InputType::Jump, Controls::GetButton(JumpButton));
  SetInput(inputs, InputType::Sprint, Controls::GetButton(SprintButton));
  // The two melee records take their state from the Jab and Cross buttons.
  SetInput(inputs, InputType::MeleeArm, Controls::GetButton(JabButton));
  SetInput(inputs, InputType::MeleeFoot, Controls::GetButton(CrossButton));
  SetInput(inputs, InputType::ShootRope, Controls::GetButton(ShootRopeButton));
  SetInput(inputs, InputType::Fly, Controls::GetButton(FlyButton));
  SetInput(inputs, InputType::Action, Controls::GetButton(ActionButton));
}

}  // namespace Game::Character::Input
