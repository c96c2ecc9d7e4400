/*
 * Carries one finger's state from Start through Stationary or Moving to End and then Invalid, fed
 * by real touches or by the mouse. Both update methods write the same fields and measure movement
 * from lastPosition, which shifts only on a start or once MoveThreshold is passed.
 */
#include "camera/touch/sim_touch.h"

#include "engine/input/input.h"
#include "engine/scene/time.h"

namespace Game::Character::Input {

void SimTouch::UpdateTouchInput() {
  for (const engine::Touch& t : engine::Input::touches()) {
    if (t.fingerId != FingerId) continue;
    DeltaPosition = t.position - lastPosition;
    DeltaTime = t.deltaTime;
    Position = t.position;
    TapCount = t.tapCount;
    switch (t.phase) {
      case engine::TouchPhase::Moved:
      case engine::TouchPhase::Stationary:
        Status = TouchStatus::Stationary;
        // Slow drift adds up because lastPosition stays put: at 0.2 a frame the distances are 0.2,
        // 0.4 and 0.6, and only the third passes 0.5.
        if (DeltaPosition.sqrMagnitude() > MoveThreshold * MoveThreshold) {
          Status = TouchStatus::Moving;
          lastPosition = Position;
        }
        PressTime += engine::Time::deltaTime();
        break;
      case engine::TouchPhase::Began:
        StartPosition = lastPosition = Position;
        Status = TouchStatus::Start;
        PressTime = 0.0f;
        DeltaPosition = {};
        break;
      case engine::TouchPhase::Ended: Status = TouchStatus::End; break;
      case engine::TouchPhase::Canceled: Status = TouchStatus::Invalid; break;
    }
    return;
  }
  // A finger that vanishes without an Ended phase still gets one End frame before Invalid, so its
  // release can be seen.
  if (Status == TouchStatus::End) Status = TouchStatus::Invalid;
  else if (Status != TouchStatus::Invalid) Status = TouchStatus::End;
}

SimTouch::MouseStatus SimTouch::GetMouseStatus() {
  auto fromButton = [] {
    if (engine::Input::GetMouseButtonDown(0)) return MouseStatus::StartDown;
    if (engine::Input::GetMouseButton(0)) return MouseStatus::Down;
    if (engine::Input::GetMouseButtonUp(0)) return MouseStatus::Up;
    return MouseStatus::None;
  };
  if (FingerId == 0) return fromButton();
  if (!engine::Input::GetKey(SimulationKey)) return MouseStatus::None;
  // Once down, a finger other than 0 stays pinned while the key is held, even after the button is
  // released, so finger 0 can move against it.
  if (lastMouseStatus == MouseStatus::Down || lastMouseStatus == MouseStatus::Up) {
    Position = lastPosition;
    DeltaPosition = {};
    return lastMouseStatus;
  }
  MouseStatus s = fromButton();
  // Up becomes None because a stored Up would be pinned by the test above.
  return s == MouseStatus::Up ? MouseStatus::None : s;
}

void SimTouch::UpdateTouchSim() {
  const float dt = engine::Time::deltaTime();
  DeltaTime = dt;
  const engine::Vector3 mouse = engine::Input::mousePosition();
  Position = {mouse.x, mouse.y};
  DeltaPosition = Position - lastPosition;
  // This must follow the position lines, since a pinned finger overwrites them, and it reads the
  // previous lastMouseStatus before the assignment replaces it.
  lastMouseStatus = GetMouseStatus();
  switch (lastMouseStatus) {
    case MouseStatus::StartDown:
      Status = TouchStatus::Start;
      StartPosition = lastPosition = Position;
      DeltaPosition = {};
      tapTimeout = TapTimeWindow;
      break;
    case MouseStatus::Down:
      Status = TouchStatus::Stationary;
      if (DeltaPosition.sqrMagnitude() > MoveThreshold * MoveThreshold) {
        Status = TouchStatus::Moving;
        lastPosition = Position;
      }
      break;
    case MouseStatus::Up:
      Status = TouchStatus::End;
      // A release within TapTimeWindow of its press adds one; once the window runs out the count
      // returns to 1.
      if (tapTimeout > 0.0f) ++TapCount;
      break;
    case MouseStatus::None:
      if (Status == TouchStatus::End) Status = TouchStatus::Invalid;
      else if (Status != TouchStatus::Invalid) Status = TouchStatus::End;
      break;
  }
  tapTimeout -= dt;
  if (tapTimeout < 0.0f) TapCount = 1;
}

}  // namespace Game::Character::Input
