/*
 * Turns two-finger gestures into a zoom amount and a rotation amount. Both controls work alike:
 * DetectTouches takes touches that began inside the control's rectangle, then compares their
 * present distance or direction with the one remembered from the frame before. Falling below two
 * active touches clears the gesture and its result. The rectangle is in pixels and is refreshed by
 * Init and by each Draw.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "camera/touch/rotate.h"
#include "camera/touch/zoom.h"
#include "engine/render/screen.h"
#include "engine/scene/time.h"
#include "engine/ui/gui.h"

namespace Game::Character::Input {
namespace {
// Stored in lastVector.x to mean that no direction is remembered yet; a real component of a unit
// vector is at most 1.
constexpr float kNone = std::numeric_limits<float>::max();
constexpr float kPi = 3.14159265358979f;

bool InRect(const engine::Rect& rect, engine::Vector2 point) {
  // Touch points count y from the bottom and the rectangle from the top, so y is flipped: on a
  // screen 800 high, 100 becomes 700.
  return rect.Contains({point.x, static_cast<float>(engine::Screen::height()) - point.y});
}

// The first two valid touches that landed in the rectangle.
void Acquire(TouchProcessor& p, const engine::Rect& rect, int& first, int& second) {
  const int n = p.GetActiveTouchCount();
  for (int i = 0; i < n && i < p.GetTouchCount(); ++i) {
    const SimTouch& t = p.GetTouch(i);
    // The starting point decides, so a finger that slides into the area later is not taken.
    if (t.Status == TouchStatus::Invalid || !InRect(rect, t.StartPosition)) continue;
    if (first == -1) first = i;
    else if (second == -1) second = i;
  }
}
}  // namespace

void Zoom::Init(TouchProcessor* processor) {
  BaseControl::Init(processor);
  rect = {};
  UpdateRect();
  ZoomDelta = 0.0f;
  // Init overwrites Side and Priority, so settings read from a layout must be applied after it.
  Side = ControlSide::Arbitrary;
  Priority = 2;
}
void Zoom::UpdateRect() { rect = ScreenRect(); }
bool Zoom::ContainPoint(engine::Vector2 point) const { return InRect(rect, point); }

void Zoom::DetectTouches() {
  if (!touchProcessor) return;
  if (touchProcessor->GetActiveTouchCount() < 2) {
    lastDistance = 0.0f;
    Active = false;
    TouchIndex = TouchIndexAux = -1;
    ZoomDelta = 0.0f;
    return;
  }
  if (!Active) {
    Acquire(*touchProcessor, rect, TouchIndex, TouchIndexAux);
    if (TouchIndex != -1 && TouchIndexAux != -1)
      lastDistance = engine::Vector2::Distance(touchProcessor->GetTouch(TouchIndex).Position, touchProcessor->GetTouch(TouchIndexAux).Position);
    Active = TouchIndex != -1 && TouchIndexAux != -1;
    OperationTimer = 0.0f;
  }
  if (!Active) return;
  const SimTouch& a = touchProcessor->GetTouch(TouchIndex);
  const SimTouch& b = touchProcessor->GetTouch(TouchIndexAux);
  if (a.Status == TouchStatus::Invalid || b.Status == TouchStatus::Invalid) return;
  const float d = engine::Vector2::Distance(a.Position, b.Position);
  // The remembered distance moves part of the way to the measured one: a 0.02 s frame covers a
  // fifth of the gap, and frames of 0.1 s or more cover all of it.
  const float k = std::clamp(engine::Time::deltaTime() * 10.0f, 0.0f, 1.0f);
  const float old = lastDistance;
  const float now = lastDistance + (d - lastDistance) * k;
  if (old > 0.0f) {
    // With 200 remembered, 250 measured and a fifth covered, the new distance is 210 and the
    // result is -0.1 times Sensitivity. Spreading the fingers is therefore negative unless
    // ReverseZoom is set.
    ZoomDelta = (old - now) * 0.01f * Sensitivity;
    if (ReverseZoom) ZoomDelta = -ZoomDelta;
  } else {
    ZoomDelta = 0.0f;
  }
  lastDistance = now;
}

void Zoom::Draw() {
  // Done even when HideGUI is set, because the hit test uses this rectangle and must follow
  // changes of screen size or layout.
  UpdateRect();
  if (!HideGUI) engine::GUI::Box(rect, "Zoom area");
}

LayoutEntry Zoom::SerializeJSON() const {
  LayoutEntry e = BaseControl::SerializeJSON();
  e.Set("Sensitivity", Sensitivity);
  e.Set("ReverseZoom", ReverseZoom);
  return e;
}

void Zoom::DeserializeJSON(const LayoutEntry& e) {
  BaseControl::DeserializeJSON(e);
  Sensitivity = e.Float("Sensitivity");
  ReverseZoom = e.Bool("ReverseZoom");
}

void Rotate::Init(TouchProcessor* processor) {
  BaseControl::Init(processor);
  rect = {};
  UpdateRect();
  RotateAngle = 0.0f;
  lastVector = {kNone, 0, 0};
  Side = ControlSide::Arbitrary;
  Priority = 2;
}
void Rotate::UpdateRect() { rect = ScreenRect(); }
bool Rotate::ContainPoint(engine::Vector2 point) const { return InRect(rect, point); }

void Rotate::DetectTouches() {
  if (!touchProcessor) return;
  if (touchProcessor->GetActiveTouchCount() < 2) {
    Active = false;
    // Forgets the direction, so the next gesture does not start with a jump from the old one.
    lastVector.x = kNone;
    TouchIndex = TouchIndexAux = -1;
    RotateAngle = 0.0f;
    return;
  }
  if (!Active) {
    Acquire(*touchProcessor, rect, TouchIndex, TouchIndexAux);
    Active = TouchIndex != -1 && TouchIndexAux != -1;
  }
  if (!Active) return;
  const SimTouch& a = touchProcessor->GetTouch(TouchIndex);
  const SimTouch& b = touchProcessor->GetTouch(TouchIndexAux);
  if (a.Status == TouchStatus::Invalid || b.Status == TouchStatus::Invalid) return;
  engine::Vector2 v = b.Position - a.Position;
  const float m = v.magnitude();
  // Two touches at nearly the same point have no direction; the zero vector avoids dividing by
  // almost nothing and gives angle 0.
  v = m < 0.00001f ? engine::Vector2{} : engine::Vector2{v.x / m, v.y / m};
  const float angle = std::atan2(v.y, v.x);
  // On the first frame the current angle stands in for the last, so the turn starts at zero.
  const float last = lastVector.x == kNone ? angle : std::atan2(lastVector.y, lastVector.x);
  // The turn since the last frame, wrapped into a half turn so that crossing the direction
  // straight left is a small turn, not a jump of a full turn.
  float delta = angle - last;
  while (delta > kPi) delta -= 2 * kPi;
  while (delta < -kPi) delta += 2 * kPi;
  // A turn of 0.01 radians in one frame gives 0.2 times Sensitivity.
  RotateAngle = Sensitivity * (delta * 20.0f);
  lastVector = {v.x, v.y, 0};
}

void Rotate::Draw() {
  UpdateRect();
  if (!HideGUI) engine::GUI::Box(rect, "Rotate area");
}

LayoutEntry Rotate::SerializeJSON() const {
  LayoutEntry e = BaseControl::SerializeJSON();
  e.Set("Sensitivity", Sensitivity);
  return e;
}

void Rotate::DeserializeJSON(const LayoutEntry& e) {
  BaseControl::DeserializeJSON(e);
  Sensitivity = e.Float("Sensitivity");
}

}  // namespace Game::Character::Input
