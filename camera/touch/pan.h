#pragma once
// A pan area: one finger pans at once; two fingers pan once they have moved together for a few
// frames, and a pinch or a twist blocks the pan for a second.
#include "camera/touch/base_control.h"

namespace Game::Character::Input {

class Pan : public BaseControl {
 public:
  engine::Vector2 PanPosition;
  float Sensitivity = 1.0f;
  bool DoublePan = true;

  ControlType Type() const override { return ControlType::Pan; }
  void Init(TouchProcessor* processor) override;
  LayoutEntry SerializeJSON() const override;
  void DeserializeJSON(const LayoutEntry& entry) override;
  void GameUpdate() override;
  void Draw() override;
  void DetectTouches() override;

  void UpdateRect();
  bool ContainPoint(engine::Vector2 point) const;

 private:
  engine::Rect rect;
  engine::Vector2 offset, start0, start1;
  float negTimeout = 0.0f;
};

}  // namespace Game::Character::Input
