/*
 * Puts values handed in by callers into the input manager's records; a waypoint is first worked
 * out from the mouse position.
 */
#include "camera/input/custom_input.h"

#include "camera/input/input_manager.h"
#include "engine/input/input.h"

namespace Game::Character::Input {

void CustomInput::Write(InputType type, InputValue value) {
  Input& record = InputManager::Instance()->GetInput(type);
  record.Value = std::move(value);
  record.Valid = true;
}

void CustomInput::OnWaypoint() {
  engine::Vector3 mouse = engine::Input::mousePosition();
  engine::Vector3 point;
  // If no point is found, the record keeps its earlier value and validity.
  if (FindWaypointPosition(engine::Vector2(mouse.x, mouse.y), point)) Write(InputType::WaypointPos, point);
}

}  // namespace Game::Character::Input
