#pragma once
// A drag area turning the owned finger's movement into a smoothed 2-axis value.
#include "contracts/input_filter.h"
#include "camera/touch/base_control.h"

namespace Game::Character::Input {

class CameraPanel : public BaseControl {
 public:
  engine::Vector2 Sensitivity{0.5f, 0.5f};

  ControlType Type() const override { return ControlType::CameraPanel; }
  void Init(TouchProcessor* processor) override;
  LayoutEntry SerializeJSON() const override;
  void DeserializeJSON(const LayoutEntry& entry) override;
  void GameUpdate() override;
  engine::Vector2 GetInputAxis() override { return input; }
  void Draw() override {}

 private:
  InputFilter cameraFilter{10, 0.5f};
  engine::Vector2 input;
};

}  // namespace Game::Character::Input
