#pragma once
// A floating stick centred where the finger lands; its two axes grow with the square of the drag
// up to the circle's radius less the knob's.
#include "camera/touch/base_control.h"

namespace Game::Character::Input {

class Stick : public BaseControl {
 public:
  float CircleSize = 160.0f;
  float HitSize = 32.0f;
  engine::Handle<engine::Texture2D> MoveControlsCircle;
  engine::Handle<engine::Texture2D> MoveControlsHit;
  float Sensitivity = 1.0f;

  ControlType Type() const override { return ControlType::Stick; }
  LayoutEntry SerializeJSON() const override;
  void DeserializeJSON(const LayoutEntry& entry) override;
  void GameUpdate() override;
  engine::Vector2 GetInputAxis() override { return input; }
  void Draw() override;

 private:
  engine::Vector2 input;
};

}  // namespace Game::Character::Input
