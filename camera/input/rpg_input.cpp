/*
 * Combines the static helpers of RTSInput with its own movement handling, without deriving from
 * that class. The shared mouse rotation and zoom run first, then touch gestures or stick and keys,
 * and MoveOption decides whether the step ends with a stick vector or a world point.
 */
#include "camera/input/rpg_input.h"

#include "camera/input/input_manager.h"
#include "camera/input/input_wrapper.h"
#include "camera/input/rts_input.h"
#include "engine/input/input.h"

namespace Game::Character::Input {

void RPGInput::UpdateInput(InputArray& inputs) {
  RTSInput::RotatePanAndZoom(inputs, MouseRotateDirection);

  if (InputManager::Instance()->MobileInput) {
    float zoom = InputWrapper::GetZoom("Zoom");
    if (!IsZero(zoom)) SetInput(inputs, InputType::Zoom, zoom);
    float rotation = InputWrapper::GetRotation("Rotate");
    if (!IsZero(rotation)) SetInput(inputs, InputType::Rotate, engine::Vector2(rotation, 0.0f));
  } else {
    engine::Vector2 stick(InputWrapper::GetAxis("Horizontal_R"), InputWrapper::GetAxis("Vertical_R"));
    if (!IsZero(stick)) {
      SetInput(inputs, InputType::Rotate, stick);
    } else {
      // The rotation keys count only while the right stick is at rest.
      engine::Vector2 keys = RTSInput::KeyRotation();
      if (!IsZero(keys)) SetInput(inputs, InputType::Rotate, keys);
    }
  }

  SetInput(inputs, InputType::Reset, engine::Input::GetKey(engine::KeyCode::R));
  SetInput(inputs, InputType::Jump, InputWrapper::GetButton("Jump"));

  if (MoveOption == MoveMethod::Stick) {
    padFilter->AddSample(engine::Vector2(InputWrapper::GetAxis("Horizontal"), InputWrapper::GetAxis("Vertical")));
    SetInput(inputs, InputType::Move, padFilter->GetValue());
  } else if (InputWrapper::GetButton("Waypoint")) {
    engine::Vector3 mouse = engine::Input::mousePosition();
    engine::Vector3 point;
    if (FindWaypointPosition(engine::Vector2(mouse.x, mouse.y), point)) SetInput(inputs, InputType::WaypointPos, point);
  }
}

}  // namespace Game::Character::Input
