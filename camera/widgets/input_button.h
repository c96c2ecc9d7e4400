#pragma once
// Clicks the UI button of its object in each frame in which the named virtual button goes down.
#include <string>

#include "engine/ui/selectable.h"

class InputButton : public engine::Behaviour {
 public:
  std::string InputButtonName;

  void Update() override;

 private:
  engine::Handle<engine::Button> button;
};
