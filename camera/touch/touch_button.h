#pragma once
// A touch button: pressed while held, Begin in the frame it goes down, End in the frame a short
// press lifts; a toggle flips on each new touch.
#include "camera/touch/base_control.h"

namespace Game::Character::Input {

class Button : public BaseControl {
 public:
  enum class ButtonState { Pressed = 0, Begin = 1, End = 2, None = 3 };

  bool Toggle = false;
  bool HoldDrag = false;
  bool InvalidateOnDrag = false;
  float HoldTimeout = 0.3f;
  engine::Handle<engine::Texture2D> TextureDefault;
  engine::Handle<engine::Texture2D> TexturePressed;
  ButtonState State = ButtonState::None;

  ControlType Type() const override { return ControlType::Button; }
  void Init(TouchProcessor* processor) override;
  LayoutEntry SerializeJSON() const override;
  void DeserializeJSON(const LayoutEntry& entry) override;
  void GameUpdate() override { DetectTouches(); }
  void Draw() override;
  void DetectTouches() override;

  void UpdateRect();
  bool ContainPoint(engine::Vector2 point) const;
  void Press();
  bool IsPressed() const { return pressed; }
  void Reset();
  void CheckForMove(engine::Vector2 point);
  bool IsHoldDrag() const;
  const engine::Rect& rectangle() const { return rect; }

 private:
  engine::Rect rect;
  bool pressed = false;
  engine::Vector2 startTouch;
};

}  // namespace Game::Character::Input
