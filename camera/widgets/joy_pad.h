#pragma once
// The aim pad: a stick under the finger whose base follows the thumb, and a pad that reports the
// finger's motion by style; the value feeds the two virtual axes each frame while dragging.
#include <string>

#include "camera/widgets/widget_axes.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"

class JoyPad : public engine::Behaviour,
               public engine::IPointerDownHandler,
               public engine::IPointerUpHandler,
               public engine::IDragHandler {
 public:
  int MovementRange = 100;
  engine::Handle<engine::GameObject> Thumb, Base;
  AxisOption AxesToUse = AxisOption::Both;
  std::string HorizontalAxisName = "Horizontal";
  std::string VerticalAxisName = "Vertical";
  ControlStyle PadControlStyle = ControlStyle::Swipe;
  bool UseJoy = true;
  float JoySensitivity = 1;
  float JoySensitivityLimit = 0;
  float Multipler = 1;
  bool UsePad = true;

  // The stick value of a thumb offset: a dead zone of JoySensitivityLimit x range, 1 at the range.
  engine::Vector3 StickValue(engine::Vector3 d) const;
  void ResetJoypadPosition();
  void ResetJoyPad();
  engine::Vector3 delta() const { return pointerDelta; }
  // Where the followed pointer is; used while dragging.
  void SetPointerPosition(engine::Vector2 p) { pointerPosition = p; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationFocus(bool) override { ResetJoyPad(); }
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData&) override { ResetJoyPad(); }
  void OnDrag(engine::PointerEventData& e) override { pointerPosition = e.position; }

 private:
  widgets::Axes axes;
  engine::Vector3 onDownPosition, pointerDelta, previousTouchPos;
  engine::Vector3 thumbStartPosition, baseStartPosition;
  bool dragging = false;
  bool hasPointer = false;
  int pointerId = 0;
  engine::Vector2 pointerPosition;
  float maxScreenSide = 1;
};
