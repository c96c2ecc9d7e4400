#pragma once
// Presses and releases named virtual buttons; the button events of a panel call it.
#include <string>
#include <string_view>

#include "engine/input/virtual_input.h"
#include "engine/scene/component.h"

class ButtonHandler : public engine::Behaviour {
 public:
  // The button SetDownState and SetUpState press and release.
  std::string Name;

  void SetDownState() { SetDownState(Name); }
  void SetUpState() { SetUpState(Name); }
  void SetDownState(std::string_view name) {
    if (!name.empty()) engine::VirtualInput::SetButtonDown(name);
  }
  void SetUpState(std::string_view name) {
    if (!name.empty()) engine::VirtualInput::SetButtonUp(name);
  }
};
