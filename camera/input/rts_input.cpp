/*
 * Fills the strategy-view records and supplies the rotation and zoom helpers that RPGInput also
 * calls. A step settles the pointer position, runs the shared mouse rotation and zoom, then takes
 * touch gestures or desktop pan, stick and keys. Reset, Move, Jump and the waypoint are handled on
 * both routes.
 */
#include "camera/input/rts_input.h"

#include "camera/input/input_manager.h"
#include "camera/input/input_wrapper.h"
#include "engine/input/input.h"
#include "engine/scene/time.h"

namespace Game::Character::Input {

void RTSInput::RotatePanAndZoom(InputArray& inputs, MousePanRotDirection direction) {
  if (InputWrapper::GetButton("RotatePan")) {
    // The enum value carries both choices: its size picks the axis and its sign the direction.
    // Vertical_D is -2, so a "Mouse Y" reading of 0.5 becomes (-0.5, 0).
    const int d = static_cast<int>(direction);
    const float sign = d >= 0 ? 1.0f : -1.0f;
    const bool horizontal = d == 1 || d == -1;
    const float m = InputWrapper::GetAxis(horizontal ? "Mouse X" : "Mouse Y");
    SetInput(inputs, InputType::Rotate, engine::Vector2(sign * m, 0.0f));
  }
  float wheel = InputWrapper::GetAxis("Mouse ScrollWheel");
  if (!IsZero(wheel)) {
    SetInput(inputs, InputType::Zoom, wheel);
  } else {
    // Used only while the wheel is at rest. ZoomIn at 1 and ZoomOut at 0 give 0.1; equal readings
    // cancel and write nothing.
    float keys = 0.1f * InputWrapper::GetAxis("ZoomIn") - 0.1f * InputWrapper::GetAxis("ZoomOut");
    if (!IsZero(keys)) SetInput(inputs, InputType::Zoom, keys);
  }
}

engine::Vector2 RTSInput::KeyRotation() {
  float l = InputWrapper::GetButton("RotateLeft") ? 1.0f : 0.0f;
  float r = InputWrapper::GetButton("RotateRight") ? 1.0f : 0.0f;
  // Holding both keys gives zero, which the callers treat as no key rotation.
  return engine::Vector2(l - r, 0.0f);
}

void RTSInput::UpdateInput(InputArray& inputs) {
  InputManager* manager = InputManager::Instance();
  engine::Vector3 mouse3 = engine::Input::mousePosition();
  engine::Vector2 mouse(mouse3.x, mouse3.y);
  engine::Vector2 pointer = mouse;
  if (manager->MobileInput) {
    if (engine::Input::touchCount() > 0) pointer = engine::Input::GetTouch(0).position;
  } else if (manager->FilterInput) {
    mouseFilter->AddSample(mouse);
    pointer = mouseFilter->GetValue();
  }

  RotatePanAndZoom(inputs, MouseRotateDirection);

  if (manager->MobileInput) {
    engine::Vector2 pan = InputWrapper::GetPan("Pan");
    if (!IsZero(pan)) {
      SetInput(inputs, InputType::Pan, pan);
    } else {
      float zoom = InputWrapper::GetZoom("Zoom");
      if (!IsZero(zoom)) SetInput(inputs, InputType::Zoom, zoom);
      float rotation = InputWrapper::GetRotation("Rotate");
      if (!IsZero(rotation)) SetInput(inputs, InputType::Rotate, engine::Vector2(rotation, 0.0f));
    }
  } else {
    if (InputWrapper::GetButton("Pan")) {
      panTimeout += engine::Time::deltaTime();
      // The button must be held for more than 0.01 s before panning starts. With 0.004 s frames
      // the sums are 0.004, 0.008 and 0.012, so the third frame is the first to write Pan;
      // releasing the button starts the count again.
      if (panTimeout > 0.01f) SetInput(inputs, InputType::Pan, pointer);
    } else {
      panTimeout = 0.0f;
    }
    engine::Vector2 stick(InputWrapper::GetAxis("Horizontal_R"), InputWrapper::GetAxis("Vertical_R"));
    if (!IsZero(stick)) {
      SetInput(inputs, InputType::Rotate, stick);
    } else {
      engine::Vector2 keys = KeyRotation();
      if (!IsZero(keys)) SetInput(inputs, InputType::Rotate, keys);
    }
  }

  SetInput(inputs, InputType::Reset, engine::Input::GetKey(engine::KeyCode::R));
  padFilter->AddSample(engine::Vector2(InputWrapper::GetAxis("Horizontal"), InputWrapper::GetAxis("Vertical")));
  SetInput(inputs, InputType::Move, padFilter->GetValue());
  SetInput(inputs, InputType::Jump, InputWrapper::GetButton("Jump"));

  engine::Vector3 point;
  // Acts on release and uses the unfiltered mouse position. The position search runs only when the
  // button has just gone up.
  if (InputWrapper::GetButtonUp("Waypoint") && FindWaypointPosition(mouse, point))
    SetInput(inputs, InputType::WaypointPos, point);
}

}  // namespace Game::Character::Input
