#pragma once
// A pinch area: the change of the distance between two fingers, smoothed, as a zoom delta.
#include "camera/touch/base_control.h"

namespace Game::Character::Input {

class Zoom : public BaseControl {
 public:
  float ZoomDelta = 0.0f;
  float Sensitivity = 1.0f;
  bool ReverseZoom = false;

  ControlType Type() const override { return ControlType::Zoom; }
  void Init(TouchProcessor* processor) override;
  LayoutEntry SerializeJSON() const override;
  void DeserializeJSON(const LayoutEntry& entry) override;
  void GameUpdate() override { DetectTouches(); }
  void Draw() override;
  void DetectTouches() override;

  void UpdateRect();
  bool ContainPoint(engine::Vector2 point) const;

 private:
  engine::Rect rect;
  float lastDistance = 0.0f;
};

}  // namespace Game::Character::Input
