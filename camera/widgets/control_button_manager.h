#pragma once
// Buttons driving one virtual axis (bike panel): the panel's button events call SetAxis.
#include <memory>
#include <string>

#include "engine/input/virtual_input.h"
#include "engine/scene/component.h"

class ControlButtonManager : public engine::Behaviour {
 public:
  std::string AxisName = "Vertical";
  std::shared_ptr<engine::VirtualAxis> VirtualAxis;

  void SetAxis(float value) {
    if (VirtualAxis) VirtualAxis->Update(value);
  }
  void OnEnable() override { VirtualAxis = engine::VirtualInput::CreateAxis(AxisName); }
  void OnDisable() override {
    if (VirtualAxis) VirtualAxis->Remove();
    VirtualAxis.reset();
  }
};
