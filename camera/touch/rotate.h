#pragma once
// A twist area: the turn of the line between two fingers since the last frame, as an angle.
#include "camera/touch/base_control.h"
#include "engine/math/vector3.h"

namespace Game::Character::Input {

class Rotate : public BaseControl {
 public:
  float RotateAngle = 0.0f;
  float Sensitivity = 1.0f;

  ControlType Type() const override { return ControlType::Rotate; }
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
  engine::Vector3 lastVector;
};

}  // namespace Game::Character::Input
