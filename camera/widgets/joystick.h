#pragma once
// The move stick: the thumb follows the finger within MovementRange pixels of the base and the
// offset, shaped by the response curve, feeds the horizontal and vertical virtual axes.
#include <string>

#include "camera/widgets/widget_axes.h"
#include <vector>

#include "engine/math/vector2.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"

class Joystick : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  bool DebugLog = false;
  int MovementRange = 100;
  engine::Handle<engine::GameObject> Thumb, Base;
  bool StaticPosition = false;
  // The response curve: points (input, output) joined by straight lines, held flat beyond the ends.
  std::vector<engine::Vector2> InputModefaer{{0, 0}, {1, 1}};
  float Response(float v) const;
  AxisOption axesToUse = AxisOption::Both;
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";

  void ResetJoyStick();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationFocus(bool) override { ResetJoyStick(); }
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData&) override { ResetJoyStick(); }
  void OnEndDrag(engine::PointerEventData&) override { ResetJoyStick(); }

 private:
  engine::Vector3 Compute(engine::Vector2 pointer);
  void WriteAxes(engine::Vector3 input);

  widgets::Axes axes;
  engine::Vector3 thumbStartPosition, baseStartPosition;
};
