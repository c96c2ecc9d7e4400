/*
 * Turns up to two tracked fingers into one pan position. Each frame GameUpdate first ages the
 * counters from the Active and Operating flags left by the previous frame, then DetectTouches
 * refreshes those flags and PanPosition. Operations gauges how steadily the pan has run, and
 * negTimeout keeps a two-finger pan at zero after the fingers have moved against each other.
 */
#include "camera/touch/pan.h"

#include <algorithm>
#include <limits>

#include "engine/render/screen.h"
#include "engine/scene/time.h"
#include "engine/ui/gui.h"

namespace Game::Character::Input {
namespace {
engine::Vector2 Direction(engine::Vector2 from, engine::Vector2 to) {
  engine::Vector2 d = to - from;
  float m = d.magnitude();
  return m < 0.00001f ? engine::Vector2{} : engine::Vector2{d.x / m, d.y / m};
}
}  // namespace

void Pan::Init(TouchProcessor* processor) {
  BaseControl::Init(processor);
  rect = {};
  UpdateRect();
  Side = ControlSide::Arbitrary;
  Priority = 2;
}

void Pan::UpdateRect() { rect = ScreenRect(); }

bool Pan::ContainPoint(engine::Vector2 point) const {
  // Touch y counts from the bottom and the rect's y from the top, so on a screen 1080 high a touch
  // at y 1000 is tested as 80.
  return rect.Contains({point.x, static_cast<float>(engine::Screen::height()) - point.y});
}

void Pan::GameUpdate() {
  const float dt = engine::Time::deltaTime();
  if (Active) {
    OperationTimer += dt;
    if (Operating) Operations = std::min(Operations + 1, 20);
    // At 60 frames a second steady movement adds about 6 per tenth of a second and this takes off
    // 1, so the count climbs fast and drains slowly.
    if (OperationTimer > 0.1f) {
      OperationTimer = 0.0f;
      Operations = std::max(Operations - 1, 0);
    }
    // This runs down only while a finger is held, so a block left over when all fingers lift
    // carries into the next touch.
    negTimeout -= dt;
    if (negTimeout > 0.0f) Operations = 0;
  } else {
    OperationTimer = 0.0f;
    Operations = 0;
  }
  DetectTouches();
}

void Pan::DetectTouches() {
  if (!touchProcessor || touchProcessor->GetTouchCount() < 2) return;
  if (touchProcessor->GetActiveTouchCount() == 0) {
    Active = Operating = false;
    TouchIndex = TouchIndexAux = -1;
    PanPosition = offset = {};
    return;
  }
  SimTouch& t0 = touchProcessor->GetTouch(0);
  SimTouch& t1 = touchProcessor->GetTouch(1);
  if (t0.Status == TouchStatus::End) {
    TouchIndex = -1;
    // With finger 0 lifting at (300, 200) and finger 1 at (100, 200), offset becomes (200, 0), so
    // the pan point does not jump when finger 1 takes over.
    if (TouchIndexAux != -1) offset = t0.Position - t1.Position;
  } else if (t0.Status == TouchStatus::Start && ContainPoint(t0.StartPosition)) {
    TouchIndex = 0;
    offset = {};
    start0 = t0.Position;
    start1 = t1.Position;
  }
  if (t1.Status == TouchStatus::End) {
    TouchIndexAux = -1;
  } else if (t1.Status == TouchStatus::Start && ContainPoint(t0.StartPosition)) {
    TouchIndexAux = 1;
    start0 = t0.Position;
    start1 = t1.Position;
  }
  Active = TouchIndex != -1 || TouchIndexAux != -1;
  if (!Active) return;
  const engine::Vector2 p = (TouchIndex != -1 ? t0.Position : t1.Position) + offset;
  Operating = (p - PanPosition).sqrMagnitude() > std::numeric_limits<float>::min();
  if (TouchIndex == -1 || TouchIndexAux == -1) {
    // A lone finger gets its count at once, while two fingers must build theirs up in GameUpdate.
    Operations = 4;
    PanPosition = p;
    return;
  }
  if (!DoublePan) {
    Operations = 0;
    PanPosition = p;
    return;
  }
  if (negTimeout > 0.0f) {
    start0 = t0.Position;
    start1 = t1.Position;
    offset = {};
  } else {
    // At 0.02 s a frame each start closes 20% of the gap to its finger, so the directions below
    // follow recent movement, not the whole drag.
    const float k = std::clamp(engine::Time::deltaTime() * 10.0f, 0.0f, 1.0f);
    start0 = start0 + (t0.Position - start0) * k;
    start1 = start1 + (t1.Position - start1) * k;
    if (offset.sqrMagnitude() > std::numeric_limits<float>::min()) offset = start0 - start1;
  }
  const engine::Vector2 u = Direction(start0, t0.Position);
  const engine::Vector2 w = Direction(start1, t1.Position);
  // This is the cosine of the angle between the two movements: below 0.8, about 37 degrees, the
  // frame does not count, and below 0 the block starts. A resting finger has a zero direction, so
  // dot is 0 and nothing is blocked.
  const float dot = u.x * w.x + u.y * w.y;
  if (dot < 0.8f) Operating = false;
  if (dot < 0.0f) negTimeout = 1.0f;
  if (Operations == 0) {
    start0 = t0.Position;
    start1 = t1.Position;
    offset = {};
  }
  PanPosition = p;
}

void Pan::Draw() {
  UpdateRect();
  if (!HideGUI) engine::GUI::Box(rect, "Pan area");
}

LayoutEntry Pan::SerializeJSON() const {
  LayoutEntry e = BaseControl::SerializeJSON();
  e.Set("Sensitivity", Sensitivity);
  e.Set("DoublePan", DoublePan);
  return e;
}

void Pan::DeserializeJSON(const LayoutEntry& e) {
  BaseControl::DeserializeJSON(e);
  Sensitivity = e.Float("Sensitivity");
  DoublePan = e.Bool("DoublePan");
}

}  // namespace Game::Character::Input
