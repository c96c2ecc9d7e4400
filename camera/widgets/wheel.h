#pragma once
// The steering wheel: the finger turning round the wheel's centre turns the wheel up to
// MaxMinRotationAngle each way; the angle over that maximum feeds the horizontal virtual axis and
// returns to the centre after release.
#include <memory>
#include <string>

#include "engine/input/virtual_input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"

class Wheel : public engine::Behaviour,
              public engine::IPointerDownHandler,
              public engine::IPointerUpHandler,
              public engine::IDragHandler {
 public:
  engine::Handle<engine::GameObject> WheelImage;
  float MaxMinRotationAngle = 540;
  float WheelMoveSmoothness = 1;
  std::string horizontalAxisName = "Horizontal";
  // The wheel's radius in screen pixels (half the image's height unless set).
  float WheelRadius = 0;

  float angle() const { return _currWheelAngle; }
  bool steering() const { return _isSteering; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 private:
  engine::Vector3 _startPos, _wheelStartPos, _tempWheelPos;
  std::shared_ptr<engine::VirtualAxis> horizontalVirtualAxis;
  float _wheelRadius = 0;
  bool _isSteering = false;
  bool _started = false;
  bool _hasAngle = false;
  float _currWheelAngle = 0, _angleOld = 0, _angleNew = 0;
};
