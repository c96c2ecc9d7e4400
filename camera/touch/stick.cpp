/*
 * Converts the drag of one owned finger into two axes and draws the stick under it. GameUpdate
 * claims a finger through DetectTouches, then recomputes input from zero, so the axes fall to zero
 * as soon as no finger is owned. Drawing uses the same finger's start and current positions, so
 * nothing shows between touches.
 */
#include "camera/touch/stick.h"

#include <algorithm>
#include <limits>

#include "engine/math/quaternion.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/ui/gui.h"

namespace Game::Character::Input {

void Stick::GameUpdate() {
  DetectTouches();
  input = {};
  SimTouch* t = Owned(TouchIndex);
  if (!t) return;
  if (t->Status == TouchStatus::Invalid) {
    TouchIndex = -1;
    return;
  }
  engine::Vector2 d = t->Position - t->StartPosition;
  const float L = d.magnitude();
  // Lower Sensitivity turns the drag towards straight up without changing its length, so L stays
  // valid: at 0.5 a drag to the right, 90 degrees from up, turns by 45. A zero drag has no
  // direction to turn.
  if (Sensitivity < 1.0f && L > 0.0f) {
    engine::Quaternion q = engine::Quaternion::FromToRotation({d.x, d.y, 0}, {0, 1, 0});
    engine::Quaternion r = engine::Quaternion::Slerp(engine::Quaternion::identity(), q, 1.0f - Sensitivity);
    engine::Vector3 bent = r * engine::Vector3{d.x, d.y, 0};
    d = {bent.x, bent.y};
  }
  if (L > std::numeric_limits<float>::min()) {
    // The default sizes give R = 80 - 16 = 64, so a drag of 32 along x yields 32 * 32 / 64 / 64 =
    // 0.25 and one of 64 yields 1. Each axis is clamped separately, so a long diagonal can reach 1
    // on both.
    const float R = CircleSize * 0.5f - HitSize * 0.5f;
    if (R <= 0.0f) return;
    input.x = std::clamp(d.x * L / R, -R, R) / R;
    input.y = std::clamp(d.y * L / R, -R, R) / R;
  }
}

void Stick::Draw() {
  if (HideGUI) return;
  SimTouch* t = Owned(TouchIndex);
  if (!t) return;
  const float h = static_cast<float>(engine::Screen::height());
  if (engine::Texture2D* c = MoveControlsCircle.get())
    engine::GUI::DrawTexture({t->StartPosition.x - CircleSize / 2, h - t->StartPosition.y - CircleSize / 2, CircleSize, CircleSize}, c);
  if (engine::Texture2D* k = MoveControlsHit.get())
    engine::GUI::DrawTexture({t->Position.x - HitSize / 2, h - t->Position.y - HitSize / 2, HitSize, HitSize}, k);
}

LayoutEntry Stick::SerializeJSON() const {
  LayoutEntry e = BaseControl::SerializeJSON();
  e.Set("CircleSize", CircleSize);
  e.Set("HitSize", HitSize);
  e.Set("Sensitivity", Sensitivity);
  if (const engine::Texture2D* t = MoveControlsCircle.get()) e.Set("MoveControlsCircle", t->name());
  if (const engine::Texture2D* t = MoveControlsHit.get()) e.Set("MoveControlsHit", t->name());
  return e;
}

void Stick::DeserializeJSON(const LayoutEntry& e) {
  BaseControl::DeserializeJSON(e);
  CircleSize = e.Float("CircleSize");
  HitSize = e.Float("HitSize");
  Sensitivity = e.Float("Sensitivity");
  // Textures are stored by name and only when set, so a missing key keeps the current one.
  if (e.Has("MoveControlsCircle")) MoveControlsCircle = engine::Handle<engine::Texture2D>(FindTexture(e.Text("MoveControlsCircle")));
  if (e.Has("MoveControlsHit")) MoveControlsHit = engine::Handle<engine::Texture2D>(FindTexture(e.Text("MoveControlsHit")));
}

}  // namespace Game::Character::Input
