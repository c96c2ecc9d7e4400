/*
 * Declares a pad that splits input from output: pointer events record the finger's state, and the
 * per-frame Update works from it.
 */
#pragma once
// The look pad: the finger's motion each frame, by style, feeds the two virtual axes.
#include <string>

#include "camera/widgets/widget_axes.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"

class TouchPad : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IDragHandler {
 public:
  AxisOption AxesToUse = AxisOption::Both;
  float Sensitivity = 1;
  ControlStyle ControlType = ControlStyle::Look;
  std::string HorizontalAxisName = "Horizontal";
  // JoyPad has the same default axis names, so with the defaults only one of the two pads should
  // be enabled at a time, as LookControlsSwitcher arranges.
  std::string VerticalAxisName = "Vertical";

  engine::Vector3 delta() const { return pointerDelta; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  // Stores the position and touches no axis, so of several drags within one frame the last one
  // counts.
  void OnDrag(engine::PointerEventData& e) override { lastInput = engine::Vector3(e.position.x, e.position.y, 0); }
  void OnPointerUp(engine::PointerEventData& e) override;

 private:
  widgets::Axes axes;
  bool dragging = false;
  engine::Vector3 onDownPosition, previousTouchPos, pointerDelta, lastInput;
  float maxScreenSide = 1;
};
