/*
 * Fills the orbit records by one of two routes, chosen by the manager's MobileInput. On the touch
 * route a pan excludes zoom and rotation, and the step returns before Reset and Move are written.
 * The desktop route reads pointer, wheel, stick and mouse in turn, then the keys and the smoothed
 * pad.
 */
#include "camera/input/orbit_input.h"

#include "camera/input/input_manager.h"
#include "camera/input/input_wrapper.h"
#include "engine/input/input.h"
#include "engine/scene/time.h"

namespace Game::Character::Input {

void OrbitInput::UpdateInput(InputArray& inputs) {
  engine::Vector3 mouse = engine::Input::mousePosition();
  engine::Vector2 raw(mouse.x, mouse.y);
  // Sampled before the branch, so the filter keeps following the pointer even while its value is
  // not used.
  mouseFilter->AddSample(raw);
  InputManager* manager = InputManager::Instance();

  if (manager->MobileInput) {
    engine::Vector2 pan = InputWrapper::GetPan("Pan");
    if (!IsZero(pan)) {
      SetInput(inputs, InputType::Pan, pan);
      return;
    }
    float zoom = InputWrapper::GetZoom("Zoom");
    if (!IsZero(zoom)) SetInput(inputs, InputType::Zoom, zoom);
    float rotation = InputWrapper::GetRotation("Rotate");
    engine::Vector2 stick(InputWrapper::GetAxis("Horizontal_R"), InputWrapper::GetAxis("Vertical_R"));
    if (!IsZero(rotation))
      SetInput(inputs, InputType::Rotate, engine::Vector2(rotation, 0.0f));
    else if (!IsZero(stick))
      SetInput(inputs, InputType::Rotate, stick);
    return;
  }

  engine::Vector2 pointer = manager->FilterInput ? mouseFilter->GetValue() : raw;
  if (InputWrapper::GetButton("Pan")) SetInput(inputs, InputType::Pan, pointer);
  float wheel = InputWrapper::GetAxis("Mouse ScrollWheel");
  if (!IsZero(wheel)) SetInput(inputs, InputType::Zoom, wheel);
  engine::Vector2 stick(InputWrapper::GetAxis("Horizontal_R"), InputWrapper::GetAxis("Vertical_R"));
  if (!IsZero(stick)) SetInput(inputs, InputType::Rotate, stick);
  if (engine::Input::GetMouseButton(1))
    SetInput(inputs, InputType::Rotate, engine::Vector2(InputWrapper::GetAxis("Mouse X"), InputWrapper::GetAxis("Mouse Y")));
  SetInput(inputs, InputType::Reset, engine::Input::GetKey(engine::KeyCode::R));
  // Counts the seconds since the last middle click. A second press 0.2 s later is below the 0.25 s
  // limit and writes Reset as true; one 0.4 s later only restarts the count.
  doubleClickTimeout += engine::Time::deltaTime();
  if (engine::Input::GetMouseButtonDown(2)) {
    if (doubleClickTimeout < InputManager::DoubleClickTimeout) SetInput(inputs, InputType::Reset, true);
    doubleClickTimeout = 0.0f;
  }
  padFilter->AddSample(engine::Vector2(InputWrapper::GetAxis("Horizontal"), InputWrapper::GetAxis("Vertical")));
  SetInput(inputs, InputType::Move, padFilter->GetValue());
}

}  // namespace Game::Character::Input
