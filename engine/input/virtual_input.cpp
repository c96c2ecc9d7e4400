/*
 * Keeps named axes and buttons in a module of the current world, where controls write them and
 * game code reads them by name. Registry and control code share the same objects through shared
 * pointers, so an update through a held pointer shows in the next read by name. Axes must be
 * registered before they can be written, whereas buttons appear on first use by name. Button edges
 * are stored as frame numbers and compared with the current frame, so nothing has to be reset
 * between frames.
 */
#include "engine/input/virtual_input.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// The transparent comparator std::less<> lets the maps be searched with a string_view without
// building a string.
class VirtualInputModule final : public WorldModule {
 public:
  ModuleOrder order() const override { return ModuleOrder::VirtualInput; }
  std::map<std::string, std::shared_ptr<VirtualAxis>, std::less<>> axes;
  std::map<std::string, std::shared_ptr<VirtualButton>, std::less<>> buttons;

  // The returned reference is the map's own slot and holds until that entry is erased.
  std::shared_ptr<VirtualButton>& Button(std::string_view name) {
    auto it = buttons.find(name);
    if (it == buttons.end()) {
      std::string n(name);
      it = buttons.emplace(n, std::make_shared<VirtualButton>(n)).first;
    }
    return it->second;
  }
};

// Resolved on each call, so every operation acts on the world that is current at that moment.
VirtualInputModule& R() { return World::Current().Module<VirtualInputModule>(); }

}  // namespace

// The finite test comes first because clamp would let NaN through. 2.5 becomes 1, but infinity
// becomes 0.
void VirtualAxis::Update(float value) { value_ = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f; }

void VirtualAxis::Remove() {
  auto& axes = R().axes;
  auto it = axes.find(name_);
  // Comparing pointers protects another axis that holds the same name. The erase may drop the last
  // reference to this object, so no member may be touched after it.
  if (it != axes.end() && it->second.get() == this) axes.erase(it);
}

void VirtualButton::Pressed() {
  // A repeated press while held keeps the first frame number, so "down" does not fire again.
  if (pressed_) return;
  pressed_ = true;
  lastPressedFrame_ = Time::frameCount();
}
void VirtualButton::Released() {
  // Releasing a button that is not held records no "up" frame.
  if (!pressed_) return;
  pressed_ = false;
  releasedFrame_ = Time::frameCount();
}
void VirtualButton::Remove() {
  auto& buttons = R().buttons;
  auto it = buttons.find(name_);
  if (it != buttons.end() && it->second.get() == this) buttons.erase(it);
}
// A press and release within one frame make both "down" and "up" true in that frame, although
// GetButton already reads false.
bool VirtualButton::GetButtonDown() const { return lastPressedFrame_ == Time::frameCount(); }
bool VirtualButton::GetButtonUp() const { return releasedFrame_ == Time::frameCount(); }

// The axis is returned even when its name was refused; updates to it are then not seen by name.
std::shared_ptr<VirtualAxis> VirtualInput::CreateAxis(std::string name) {
  auto axis = std::make_shared<VirtualAxis>(std::move(name));
  RegisterVirtualAxis(axis);
  return axis;
}

std::shared_ptr<VirtualAxis> VirtualInput::CreateStandInAxis(std::string name) {
  auto axis = std::make_shared<VirtualAxis>(std::move(name));
  // Must be set before registering, which reads the flag to decide who keeps the name.
  axis->standIn_ = true;
  RegisterVirtualAxis(axis);
  return axis;
}

bool VirtualInput::RegisterVirtualAxis(const std::shared_ptr<VirtualAxis>& axis) {
  if (!axis) return false;
  auto& axes = R().axes;
  auto it = axes.find(axis->name());
  if (it != axes.end()) {
    if (!it->second->standIn_ || axis->standIn_) {
      Log::Error("There is already a virtual axis named " + axis->name() + " registered.");
      return false;
    }
    axis->value_ = it->second->value_;
    it->second = axis;
    return true;
  }
  axes.emplace(axis->name(), axis);
  return true;
}

void VirtualInput::UnRegisterVirtualAxis(std::string_view name) {
  auto& axes = R().axes;
  auto it = axes.find(name);
  if (it != axes.end()) axes.erase(it);
}

bool VirtualInput::AxisExists(std::string_view name) { return R().axes.count(name) > 0; }

// The caller shares ownership, so the axis outlives its removal from the registry for as long as
// the pointer is held.
std::shared_ptr<VirtualAxis> VirtualInput::VirtualAxisReference(std::string_view name) {
  auto& axes = R().axes;
  auto it = axes.find(name);
  return it == axes.end() ? nullptr : it->second;
}

float VirtualInput::GetAxis(std::string_view name) {
  auto a = VirtualAxisReference(name);
  return a ? a->GetValue() : 0.0f;
}
float VirtualInput::GetAxisRaw(std::string_view name) {
  auto a = VirtualAxisReference(name);
  return a ? a->GetValueRaw() : 0.0f;
}

void VirtualInput::SetAxis(std::string_view name, float value) {
  auto a = VirtualAxisReference(name);
  if (!a) {
    Log::Error("Virtual axis " + std::string(name) + " is not registered");
    return;
  }
  a->Update(value);
}

std::shared_ptr<VirtualButton> VirtualInput::CreateButton(std::string name) {
  auto b = std::make_shared<VirtualButton>(std::move(name));
  RegisterVirtualButton(b);
  return b;
}

bool VirtualInput::RegisterVirtualButton(const std::shared_ptr<VirtualButton>& button) {
  if (!button) return false;
  auto& buttons = R().buttons;
  // A name also counts as taken when a query or press by name created the button.
  if (buttons.count(button->name())) {
    Log::Error("A virtual button named " + button->name() + " is registered already; the first is kept");
    return false;
  }
  buttons.emplace(button->name(), button);
  return true;
}

void VirtualInput::UnRegisterVirtualButton(std::string_view name) {
  auto& buttons = R().buttons;
  auto it = buttons.find(name);
  if (it != buttons.end()) buttons.erase(it);
}

bool VirtualInput::ButtonExists(std::string_view name) { return R().buttons.count(name) > 0; }

std::shared_ptr<VirtualButton> VirtualInput::VirtualButtonReference(std::string_view name) {
  auto& buttons = R().buttons;
  auto it = buttons.find(name);
  return it == buttons.end() ? nullptr : it->second;
}

// These five calls go through Button(), so even a plain query adds an entry and ButtonExists is
// true afterwards.
void VirtualInput::SetButtonDown(std::string_view name) { R().Button(name)->Pressed(); }
void VirtualInput::SetButtonUp(std::string_view name) { R().Button(name)->Released(); }
bool VirtualInput::GetButton(std::string_view name) { return R().Button(name)->GetButton(); }
bool VirtualInput::GetButtonDown(std::string_view name) { return R().Button(name)->GetButtonDown(); }
bool VirtualInput::GetButtonUp(std::string_view name) { return R().Button(name)->GetButtonUp(); }

}  // namespace engine
