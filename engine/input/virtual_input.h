#pragma once
// The registry of named virtual axes and buttons fed by the on-screen controls.
// - An axis is registered under its name; a second registration of a registered name logs
//   "There is already a virtual axis named <name> registered." and keeps the first.
// - An axis that is not registered reads 0.
// - An axis holds a value in [-1, 1]: larger values are clamped, a value that is not finite reads 0.
// - A stand-in axis (scripted input, for instance) gives its name up to the next registration of
//   that name, which takes over its value.
// - A button is created on its first query and reads released; it remembers the frames in which
//   it last went down and up.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class VirtualAxis {
 public:
  explicit VirtualAxis(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  float GetValue() const { return value_; }
  float GetValueRaw() const { return value_; }
  void Update(float value);
  // Unregisters the name when this axis is the registered one (a refused duplicate leaves the
  // registered axis alone).
  void Remove();

 private:
  friend class VirtualInput;
  std::string name_;
  float value_ = 0;
  bool standIn_ = false;
};

class VirtualButton {
 public:
  explicit VirtualButton(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  void Pressed();
  void Released();
  void Remove();
  bool GetButton() const { return pressed_; }
  bool GetButtonDown() const;
  bool GetButtonUp() const;

 private:
  std::string name_;
  bool pressed_ = false;
  int lastPressedFrame_ = -5;
  int releasedFrame_ = -5;
};

class VirtualInput {
 public:
  // A new axis under name, registered at once when the name is free.
  static std::shared_ptr<VirtualAxis> CreateAxis(std::string name);
  // A new stand-in axis under name, registered at once when the name is free.
  static std::shared_ptr<VirtualAxis> CreateStandInAxis(std::string name);
  static bool RegisterVirtualAxis(const std::shared_ptr<VirtualAxis>& axis);
  static void UnRegisterVirtualAxis(std::string_view name);
  static bool AxisExists(std::string_view name);
  // The registered axis, or null.
  static std::shared_ptr<VirtualAxis> VirtualAxisReference(std::string_view name);
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  // Writes a registered axis; an unknown name logs an error.
  static void SetAxis(std::string_view name, float value);
  static void SetAxisZero(std::string_view name) { SetAxis(name, 0.0f); }

  static std::shared_ptr<VirtualButton> CreateButton(std::string name);
  static bool RegisterVirtualButton(const std::shared_ptr<VirtualButton>& button);
  static void UnRegisterVirtualButton(std::string_view name);
  static bool ButtonExists(std::string_view name);
  static std::shared_ptr<VirtualButton> VirtualButtonReference(std::string_view name);
  // Press and release by name (the button is created when missing).
  static void SetButtonDown(std::string_view name);
  static void SetButtonUp(std::string_view name);
  // Held, went down this frame, went up this frame.
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
};

}  // namespace engine
