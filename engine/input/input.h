#pragma once
// Raw input: touches, mouse, keyboard, the cursor and the named platform axes and buttons.
// Devices (or InputSimulator, for tests and scripted play) report into a device state; once per
// frame, before the update hooks, the state is sampled: "down" and "up" then read true for exactly
// that frame and "held" from the frame of the press until the frame of the release.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels, origin bottom left
  Vector2 rawPosition;    // where the finger first landed
  Vector2 deltaPosition;  // since the previous frame
  float deltaTime = 0;    // seconds since the previous frame's sample
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

class Cursor {
 public:
  static CursorLockMode lockState();
  static void set_lockState(CursorLockMode mode);
  static bool visible();
  static void set_visible(bool v);
};

// One entry of the axis mapping document. Several entries may share a name: the axis then reads
// the entry with the largest magnitude and the button is held when any entry's key is.
struct InputAxisDef {
  enum class Type { Key = 0, Mouse = 1 };
  std::string name;
  Type type = Type::Key;
  KeyCode negative = KeyCode::None, positive = KeyCode::None;
  KeyCode altNegative = KeyCode::None, altPositive = KeyCode::None;
  float gravity = 3, dead = 0.001f, sensitivity = 3;
  bool snap = false, invert = false;
  int mouseAxis = 0;  // 0 x motion, 1 y motion, 2 scroll wheel
};

class Input {
 public:
  // Touches of this frame, in the order the fingers landed.
  static int touchCount();
  static Touch GetTouch(int index);  // a default touch (and an error) for a bad index
  static const std::vector<Touch>& touches();
  static bool touchSupported();
  static bool mousePresent();

  // Mouse position in pixels (origin bottom left, z 0) and this frame's scroll.
  static Vector3 mousePosition();
  static Vector2 mouseScrollDelta();
  // 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();
  // Characters typed this frame (a backspace arrives as its key).
  static const std::string& inputString();

  // Named platform axes and buttons from the mapping document ("Horizontal", "Mouse X", ...).
  // An unknown name logs an error (once per name) and reads 0 / false.
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static bool HasAxis(std::string_view name);
  // Smoothed key axes back to 0.
  static void ResetInputAxes();

  // The mapping document: data/input/input_axes.json unless another was loaded. A document that
  // does not parse logs an error and leaves the current mapping. Returns success.
  static bool LoadAxisMapping(const std::filesystem::path& path);
  static bool LoadAxisMappingText(std::string_view json);
  static const std::vector<InputAxisDef>& axisMapping();
};

// Reports device events; they are seen by Input at the next frame's sample.
class InputSimulator {
 public:
  static void PressKey(KeyCode key);
  static void ReleaseKey(KeyCode key);
  static void SetKey(KeyCode key, bool held);
  static void PressMouseButton(int button);
  static void ReleaseMouseButton(int button);
  static void SetMousePosition(Vector2 position);
  // Relative motion (also when the cursor is locked, where the position stays).
  static void MoveMouse(Vector2 delta);
  static void Scroll(Vector2 delta);
  // Typed characters (seen in Input::inputString at the next sample).
  static void TypeText(std::string_view text);
  static void SetMousePresent(bool present);

  // A finger lands, moves, lifts or is cancelled. tapCount 0 counts taps at the same place
  // (within 0.3 s and 50 px of the previous tap's end).
  static void BeginTouch(int fingerId, Vector2 position, int tapCount = 0);
  static void MoveTouch(int fingerId, Vector2 position);
  static void EndTouch(int fingerId);
  static void CancelTouch(int fingerId);
  static void SetTouchSupported(bool supported);

  // Releases every key, button and finger.
  static void ReleaseAll();
};

}  // namespace engine
