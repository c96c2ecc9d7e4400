// The on-screen control widgets.
#include <algorithm>
#include <cmath>

#include "camera/widgets/axis_touch_button.h"
#include "camera/widgets/joy_pad.h"
#include "camera/widgets/joystick.h"
#include "camera/widgets/touch_pad.h"
#include "camera/widgets/point_curve.h"
#include "camera/widgets/wheel.h"
#include "core/game_manager.h"
#include "engine/base/log.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/render/screen.h"
#include "engine/scene/time.h"
#include "engine/ui/rect_transform.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {
// Screen points have no depth, so a widget placed with this ends up at z = 0.
Vector3 At(Vector2 p) { return Vector3(p.x, p.y, 0); }
std::string Text(Vector3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f)", v.x, v.y, v.z);
  return buf;
}
// Zero counts as positive: the result is never 0, so a callers' product vanishes only through the
// magnitude it is multiplied by.
float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }
}  // namespace

// Move stick

void Joystick::Awake() {
  // The rest positions are taken once, before a press moves the parts; OnEnable, OnDisable and
  // ResetJoyStick return to them.
  if (Thumb) thumbStartPosition = Thumb->transform()->position();
  if (Base) baseStartPosition = Base->transform()->position();
}

// The axes are made again on each enable because OnDisable removes them. Create also sets useX and
// useY, which Compute reads to lock a direction.
void Joystick::OnEnable() {
  axes.Create(axesToUse, horizontalAxisName, verticalAxisName);
  if (Thumb) Thumb->transform()->set_position(thumbStartPosition);
  if (Base) Base->transform()->set_position(baseStartPosition);
}

// The zero has to be written before Remove: Remove drops the axis pointers, and a later Write
// would do nothing, leaving readers of the axis with the last deflection.
void Joystick::OnDisable() {
  axes.Write(0, 0);
  if (Thumb) Thumb->transform()->set_position(thumbStartPosition);
  if (Base) Base->transform()->set_position(baseStartPosition);
  axes.Remove();
}

void Joystick::ResetJoyStick() {
  if (Thumb) Thumb->transform()->set_position(thumbStartPosition);
  if (Base) Base->transform()->set_position(baseStartPosition);
  axes.Write(0, 0);
}

// Moves the thumb and returns the offset from the base. A direction that is not in use takes the
// base's coordinate, so its offset is 0. The thumb is held in a circle, but the returned offset is
// clamped per component: with range 100 and a pointer at (120, 50), the length is 130, the thumb
// goes to about (92.3, 38.5) and the result is (100, 50).
Vector3 Joystick::Compute(Vector2 pointer) {
  if (!Thumb || !Base) return Vector3();
  Vector3 base = Base->transform()->position();
  Vector3 thumb(axes.useX ? pointer.x : base.x, axes.useY ? pointer.y : base.y, base.z);
  Vector3 d = thumb - base;
  float R = static_cast<float>(MovementRange);
  Vector3 input(std::clamp(d.x, -R, R), std::clamp(d.y, -R, R), 0);
  if (d.magnitude() > R) thumb = base + d.normalized() * R;
  Thumb->transform()->set_position(thumb);
  return input;
}

float Joystick::Response(float v) const { return widgets::EvaluatePoints(InputModefaer, v, v); }

// The curve is given only the magnitude, and the sign is put back afterwards, so both directions
// respond alike: -50 at range 100 becomes -0.5, is looked up as 0.5 and is negated. A range of 0
// gives zero instead of a division by zero.
void Joystick::WriteAxes(Vector3 input) {
  float R = static_cast<float>(MovementRange);
  Vector3 v = R > 0 ? input / R : Vector3();
  Vector3 out(Sign(v.x) * Response(std::fabs(v.x)), Sign(v.y) * Response(std::fabs(v.y)), 0);
  axes.Write(out.x, out.y);
  if (DebugLog && GameManager::ShowDebugs) engine::Log::Info(Text(input) + " -> " + Text(v) + " -> " + Text(out));
}

// A static stick reacts to the press itself, since a touch off its centre is already a deflection.
// A floating one moves base and thumb under the finger, so the offset starts at zero and the axes
// wait for the first drag.
void Joystick::OnPointerDown(engine::PointerEventData& e) {
  if (StaticPosition) {
    WriteAxes(Compute(e.position));
    return;
  }
  if (Thumb) Thumb->transform()->set_position(At(e.position));
  if (Base) Base->transform()->set_position(At(e.position));
}

void Joystick::OnDrag(engine::PointerEventData& e) { WriteAxes(Compute(e.position)); }

// Aim pad

Vector3 JoyPad::StickValue(Vector3 d) const {
  // The limit is a dead zone given as a share of the range, and the rest is stretched back to
  // 0..1. With limit 0.2 and range 100, an offset of 10 gives 0, 60 gives (60 - 20) / 0.8 / 100 =
  // 0.5, and 100 or more gives 1.
  float L = JoySensitivityLimit, R = static_cast<float>(MovementRange);
  // A limit of 1 or a range of 0 would divide by zero below.
  if (L >= 1 || L < 0 || R < 1) return Vector3();
  auto c = [&](float v) { return Sign(v) * std::min(std::max(std::fabs(v) - L * R, 0.0f), (1 - L) * R) / (1 - L) / R; };
  return Vector3(c(d.x), c(d.y), 0);
}

void JoyPad::ResetJoypadPosition() {
  if (Thumb) Thumb->transform()->set_position(thumbStartPosition);
  if (Base) Base->transform()->set_position(baseStartPosition);
}

void JoyPad::ResetJoyPad() {
  ResetJoypadPosition();
  hasPointer = false;
  dragging = false;
  axes.Write(0, 0);
}

void JoyPad::Awake() {
  if (Thumb) thumbStartPosition = Thumb->transform()->position();
  if (Base) baseStartPosition = Base->transform()->position();
}

// A zero onDownPosition counts as not set yet. The Absolute style depends on this value, because
// OnPointerDown does not set a reference point for it.
void JoyPad::Start() {
  if (onDownPosition == Vector3() && Thumb) onDownPosition = previousTouchPos = Thumb->transform()->position();
}

// The longer screen side is read only here, so a change of resolution takes effect at the next
// enable. The fallback of 1 keeps the division in Update defined.
void JoyPad::OnEnable() {
  axes.Create(AxesToUse, HorizontalAxisName, VerticalAxisName);
  maxScreenSide = static_cast<float>(std::max(engine::Screen::width(), engine::Screen::height()));
  if (maxScreenSide <= 0) maxScreenSide = 1;
}

// ResetJoyPad writes the zeros while the axes still exist, so it has to come before Remove.
void JoyPad::OnDisable() {
  ResetJoyPad();
  axes.Remove();
}

// Only records the finger and moves the pad under it; Update turns the stored position into axis
// values.
void JoyPad::OnPointerDown(engine::PointerEventData& e) {
  hasPointer = true;
  pointerId = e.pointerId;
  pointerPosition = e.position;
  dragging = true;
  if (Thumb) Thumb->transform()->set_position(At(e.position));
  if (Base) Base->transform()->set_position(At(e.position));
  if (PadControlStyle != ControlStyle::Absolute) onDownPosition = previousTouchPos = At(e.position);
}

void JoyPad::Update() {
  if (!dragging || !(UseJoy || UsePad) || !Thumb || !Base) return;
  float R = static_cast<float>(MovementRange);
  engine::Transform* base = Base->transform();
  Vector3 b = base->position();
  Vector3 p = hasPointer ? At(pointerPosition) : Vector3();
  if (!axes.useX) p.x = b.x;
  if (!axes.useY) p.y = b.y;
  Thumb->transform()->set_position(p);
  Vector3 d = p - b;
  // The base trails the finger at the distance of the range. With range 100, base at 0 and finger
  // at 130, the base moves to 30. d keeps the old 130, which StickValue limits to full deflection.
  if (d.magnitude() > R) base->set_position(p - d.normalized() * R);
  Vector3 value;
  if (!UsePad) {
    value = StickValue(d) * JoySensitivity;
  } else {
    // Look measures the finger's movement since the last frame as a share of the longer screen
    // side: 192 pixels on 1920 give 0.1.
    if (PadControlStyle == ControlStyle::Look) {
      onDownPosition = previousTouchPos;
      value = (p - onDownPosition) / maxScreenSide;
    } else {
      // Swipe keeps only the direction of the last frame's movement. Absolute keeps its reference
      // point, so its direction is measured from there for as long as the finger is held.
      if (PadControlStyle == ControlStyle::Swipe) onDownPosition = previousTouchPos;
      value = widgets::Normalised(p - onDownPosition);
    }
    // Has to follow the calculation above; stored earlier, it would make each Look or Swipe
    // movement zero.
    previousTouchPos = p;
    // With both modes on, a finger that rests still steers as a stick.
    if (UseJoy && value == Vector3() && value.sqrMagnitude() == 0) value = StickValue(d) * JoySensitivity;
  }
  // Readers of pointerDelta get the value before Multipler is applied.
  pointerDelta = value;
  axes.Write(value.x * Multipler, value.y * Multipler);
}

// Look pad

void TouchPad::OnEnable() {
  axes.Create(AxesToUse, HorizontalAxisName, VerticalAxisName);
  maxScreenSide = static_cast<float>(std::max(engine::Screen::width(), engine::Screen::height()));
  if (maxScreenSide <= 0) maxScreenSide = 1;
}

void TouchPad::OnDisable() {
  axes.Write(0, 0);
  axes.Remove();
  dragging = false;
}

// The Absolute style keeps its earlier reference point; the others start from the finger, so the
// first frame shows no jump.
void TouchPad::OnPointerDown(engine::PointerEventData& e) {
  dragging = true;
  lastInput = At(e.position);
  if (ControlType != ControlStyle::Absolute) onDownPosition = previousTouchPos = lastInput;
}

void TouchPad::OnPointerUp(engine::PointerEventData&) {
  dragging = false;
  axes.Write(0, 0);
}

// Works as the pad part of JoyPad::Update, without a stick to fall back on: a resting finger
// writes zero in the Look and Swipe styles. pointerDelta leaves out Sensitivity.
void TouchPad::Update() {
  if (!dragging) return;
  Vector3 p = lastInput;
  Vector3 value;
  if (ControlType == ControlStyle::Look) {
    onDownPosition = previousTouchPos;
    value = (p - onDownPosition) / maxScreenSide;
  } else {
    if (ControlType == ControlStyle::Swipe) onDownPosition = previousTouchPos;
    value = widgets::Normalised(p - onDownPosition);
  }
  pointerDelta = value;
  previousTouchPos = p;
  axes.Write(value.x * Sensitivity, value.y * Sensitivity);
}

// Steering wheel

void Wheel::OnEnable() {
  horizontalVirtualAxis = engine::VirtualInput::CreateAxis(horizontalAxisName);
  _isSteering = false;
}

// The wheel angle survives a disable; only the axis is zeroed and dropped.
void Wheel::OnDisable() {
  if (horizontalVirtualAxis) {
    horizontalVirtualAxis->Update(0);
    horizontalVirtualAxis->Remove();
  }
  horizontalVirtualAxis.reset();
}

void Wheel::Start() {
  _startPos = transform()->position();
  engine::GameObject* image = WheelImage ? WheelImage.get() : gameObject();
  _wheelStartPos = image->transform()->position();
  // A positive WheelRadius wins. Otherwise it is half the picture's height in world scale: height
  // 200 at scale 1.5 gives 150.
  _wheelRadius = WheelRadius;
  if (_wheelRadius <= 0) {
    if (auto* rect = image->GetComponent<engine::RectTransform>()) {
      Vector3 scale = image->transform()->lossyScale();
      _wheelRadius = rect->rect().height * 0.5f * scale.y;
    }
  }
  _started = true;
}

void Wheel::OnPointerDown(engine::PointerEventData& e) {
  // A press can come before Start has run, and the positions and radius below depend on it.
  if (!_started) Start();
  Vector3 p = At(e.position);
  Vector3 u = widgets::Normalised(Vector3(p.x - _startPos.x, p.y - _startPos.y, 0));
  // Puts the wheel's centre one radius back from the finger, so that the finger holds the rim.
  // From a start at (0, 0), a finger at (30, 40) and radius 100 give the direction (0.6, 0.8) and
  // the centre (-30, -40). A finger exactly on the start gives no direction, and the centre lies
  // under it.
  _tempWheelPos = p - u * _wheelRadius;
  _tempWheelPos.z = 0;
  if (WheelImage) WheelImage->transform()->set_position(_tempWheelPos);
  // This first call only records the finger's angle, so the press itself does not turn the wheel.
  OnDrag(e);
}

void Wheel::OnDrag(engine::PointerEventData& e) {
  Vector3 w = widgets::Normalised(At(e.position) - _tempWheelPos);
  // A finger on the centre gives no direction: the wheel keeps its angle.
  if (w.sqrMagnitude() == 0) {
    // Steering begins, which stops the return in FixedUpdate, but no angle is known yet; the next
    // drag with a direction sets the baseline.
    if (!_isSteering) {
      _isSteering = true;
      _angleOld = _angleNew = 0;
      _hasAngle = false;
    }
    return;
  }
  float a = std::atan2(w.y, w.x) * Mathf::Rad2Deg;
  if (!_isSteering || !_hasAngle) {
    _isSteering = true;
    _hasAngle = true;
    _angleOld = _angleNew = a;
  }
  _angleOld = _angleNew;
  _angleNew = a;
  float delta = a - _angleOld;
  // The shortest turn between the two finger directions.
  if (delta > 180) delta -= 360;
  // Going from 170 to -170 degrees gives a raw -340, which becomes a turn of 20 across the seam.
  if (delta < -180) delta += 360;
  // Turning past the stop is not stored, so turning back acts at once.
  _currWheelAngle = std::clamp(_currWheelAngle + delta, -MaxMinRotationAngle, MaxMinRotationAngle);
  if (horizontalVirtualAxis && MaxMinRotationAngle > 0) horizontalVirtualAxis->Update(_currWheelAngle / MaxMinRotationAngle);
}

// The angle stays as it is; FixedUpdate brings it back to the centre once _isSteering is false.
void Wheel::OnPointerUp(engine::PointerEventData&) {
  _isSteering = false;
  _hasAngle = false;
  transform()->set_position(_startPos);
  if (WheelImage) WheelImage->transform()->set_position(_wheelStartPos);
}

void Wheel::FixedUpdate() {
  if (!_isSteering && _currWheelAngle != 0) {
    // Takes off a share of the remaining angle at each step: at 0.02 s and smoothness 5 it is a
    // tenth, so 90 becomes 81. The clamp prevents overshoot on long steps.
    _currWheelAngle += (0 - _currWheelAngle) * Mathf::Clamp01(engine::Time::fixedDeltaTime() * WheelMoveSmoothness);
    if (horizontalVirtualAxis && MaxMinRotationAngle > 0)
      horizontalVirtualAxis->Update(_currWheelAngle / MaxMinRotationAngle);
  }
  if (WheelImage) WheelImage->transform()->set_rotation(engine::Quaternion::Euler(0, 0, _currWheelAngle));
}

// Axis button

void AxisTouchButton::OnEnable() {
  // Buttons with the same axis name share one axis. Only the one that created it owns it, and
  // OnDisable leaves a borrowed axis registered.
  axis = engine::VirtualInput::VirtualAxisReference(axisName);
  own = !axis;
  if (!axis) axis = engine::VirtualInput::CreateAxis(axisName);
}

void AxisTouchButton::OnDisable() {
  if (axis && own) axis->Remove();
  axis.reset();
}

void AxisTouchButton::OnPointerDown(engine::PointerEventData&) {
  // MoveTowards stops at axisValue, so a large step cannot overshoot: from 0 with speed 3 and a
  // frame of 0.02 s the axis moves by 0.06.
  if (axis) axis->Update(Mathf::MoveTowards(axis->GetValue(), axisValue, responseSpeed * engine::Time::deltaTime()));
}

void AxisTouchButton::OnPointerUp(engine::PointerEventData&) {
  if (axis) axis->Update(Mathf::MoveTowards(axis->GetValue(), 0, returnToCentreSpeed * engine::Time::deltaTime()));
}
