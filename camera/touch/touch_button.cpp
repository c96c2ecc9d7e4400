/*
 * Tracks the finger that lands on a button and turns its life into State and the pressed flag.
 * DetectTouches claims the finger through Press, follows it by TouchIndex, and lets it go through
 * Reset unless the button is a toggle. Draw refreshes the rect that the hit test uses, even when
 * the GUI is hidden.
 */
#include "camera/touch/touch_button.h"

#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/ui/gui.h"

namespace Game::Character::Input {

void Button::Init(TouchProcessor* processor) {
  BaseControl::Init(processor);
  rect = {};
  UpdateRect();
  State = ButtonState::None;
  Side = ControlSide::Arbitrary;
}

void Button::UpdateRect() { rect = ScreenRect(); }

bool Button::ContainPoint(engine::Vector2 point) const {
  return rect.Contains({point.x, static_cast<float>(engine::Screen::height()) - point.y});
}

void Button::Press() {
  // A toggle flips on each press and keeps its value after the finger lifts, as the release path
  // skips Reset for it.
  pressed = Toggle ? !pressed : true;
  OnTouchDown();
}

void Button::Reset() {
  pressed = false;
  OnTouchUp();
}

void Button::CheckForMove(engine::Vector2 point) {
  // The limit is on the squared distance, so a drag of just over 3 units cancels the press: (3, 1)
  // gives exactly 10 and still holds, (3, 2) gives 13 and cancels.
  if (InvalidateOnDrag && (point - startTouch).sqrMagnitude() > 10.0f) {
    State = ButtonState::None;
    pressed = false;
  }
}

bool Button::IsHoldDrag() const {
  SimTouch* t = Owned(TouchIndex);
  return t && t->PressTime > HoldTimeout;
}

void Button::DetectTouches() {
  if (!touchProcessor) return;
  const int n = touchProcessor->GetActiveTouchCount();
  bool finished = false;
  for (int i = 0; i < n && i < touchProcessor->GetTouchCount(); ++i) {
    SimTouch& t = touchProcessor->GetTouch(i);
    // The start position decides ownership, and only in the Start frame, so a finger sliding in
    // from outside does not press the button.
    if (ContainPoint(t.StartPosition) && t.Status == TouchStatus::Start) {
      Press();
      State = ButtonState::Begin;
      TouchIndex = i;
      startTouch = t.StartPosition;
    }
    if (i == TouchIndex) {
      if (t.Status == TouchStatus::Stationary || t.Status == TouchStatus::Moving) {
        State = ButtonState::Pressed;
        CheckForMove(t.Position);
      } else if (t.Status == TouchStatus::End) {
        State = ButtonState::End;
        // Running after State is set, this replaces End with None when the finger was dragged too
        // far, so such a release does not read as End.
        CheckForMove(t.Position);
        finished = true;
      } else if (t.Status == TouchStatus::Invalid) {
        finished = true;
      }
    }
  }
  // While fingers are down and the owned one has not finished, the state set in the loop stands;
  // with no active touches the cleanup below runs.
  if (n >= 1 && !finished) return;
  if (TouchIndex == -1) {
    State = ButtonState::None;
  } else if (!HoldDrag && IsHoldDrag()) {
    State = ButtonState::None;
  }
  if (TouchIndex != -1 || n == 0) {
    // Ownership is saved before the index is cleared, so idle frames do not call Reset and
    // OnTouchUp again.
    const bool owned = TouchIndex != -1;
    TouchIndex = -1;
    if (!Toggle && owned) Reset();
  }
}

void Button::Draw() {
  UpdateRect();
  if (HideGUI) return;
  engine::Texture2D* tex = pressed ? TexturePressed.get() : TextureDefault.get();
  if (tex) engine::GUI::DrawTexture(rect, tex);
}

LayoutEntry Button::SerializeJSON() const {
  LayoutEntry e = BaseControl::SerializeJSON();
  e.Set("Toggle", Toggle);
  e.Set("HoldDrag", HoldDrag);
  e.Set("HoldTimeout", HoldTimeout);
  e.Set("InvalidateOnDrag", InvalidateOnDrag);
  if (const engine::Texture2D* t = TextureDefault.get()) e.Set("TextureDefault", t->name());
  if (const engine::Texture2D* t = TexturePressed.get()) e.Set("TexturePressed", t->name());
  return e;
}

void Button::DeserializeJSON(const LayoutEntry& e) {
  BaseControl::DeserializeJSON(e);
  Toggle = e.Bool("Toggle");
  HoldDrag = e.Bool("HoldDrag");
  HoldTimeout = e.Float("HoldTimeout");
  // A layout without this key keeps the current setting, whereas the fields above are read
  // unconditionally.
  if (e.Has("InvalidateOnDrag")) InvalidateOnDrag = e.Bool("InvalidateOnDrag");
  if (e.Has("TextureDefault")) TextureDefault = engine::Handle<engine::Texture2D>(FindTexture(e.Text("TextureDefault")));
  if (e.Has("TexturePressed")) TexturePressed = engine::Handle<engine::Texture2D>(FindTexture(e.Text("TexturePressed")));
}

}  // namespace Game::Character::Input
