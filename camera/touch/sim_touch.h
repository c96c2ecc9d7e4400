#pragma once
// One tracked finger: its position, start, movement, press time and state, refreshed each frame
// from the platform's touches (or from the mouse, for desktop simulation).
#include "camera/touch/touch_types.h"
#include "engine/input/key_code.h"
#include "engine/math/vector2.h"

namespace Game::Character::Input {

class SimTouch {
 public:
  enum class MouseStatus { StartDown = 0, Down = 1, Up = 2, None = 3 };

  explicit SimTouch(int fingerId = 0) : FingerId(fingerId) {}

  int FingerId = 0;
  engine::Vector2 Position;
  engine::Vector2 StartPosition;
  engine::Vector2 DeltaPosition;
  float DeltaTime = 0.0f;
  int TapCount = 0;
  TouchStatus Status = TouchStatus::Invalid;
  float PressTime = 0.0f;
  float MoveThreshold = 0.5f;
  float TapTimeWindow = 0.3f;
  static inline engine::KeyCode SimulationKey = engine::KeyCode::LeftAlt;

  void UpdateTouchInput();
  void UpdateTouchSim();

 private:
  MouseStatus GetMouseStatus();
  engine::Vector2 lastPosition;
  float tapTimeout = 0.0f;
  MouseStatus lastMouseStatus = MouseStatus::None;
};

}  // namespace Game::Character::Input
