#pragma once
// A button that pushes one virtual axis towards a value while pressed and back to 0 on release.
#include <memory>
#include <string>

#include "engine/input/virtual_input.h"
#include "engine/scene/component.h"
#include "engine/ui/event_system.h"

class AxisTouchButton : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  std::string axisName = "Horizontal";
  float axisValue = 1;
  float responseSpeed = 3;
  float returnToCentreSpeed = 3;

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 private:
  std::shared_ptr<engine::VirtualAxis> axis;
  bool own = false;
};
