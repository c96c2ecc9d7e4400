#pragma once
// A wheel collider's model follower; keeps the radius the wheel started with.
#include "contracts/i_simple_wheel_controller.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/component.h"

namespace Game::Vehicle {

class SimpleWheelController : public engine::Behaviour, public contracts::ISimpleWheelController {
 public:
  static void Bind();
  engine::Handle<engine::WheelCollider> Wheel;
  engine::Handle<engine::Transform> WheelModel;
  float startWheelRadius = 0;

  void Awake() override;
  void LateUpdate() override;
  void ResetWheelCollider() override;
};

}  // namespace Game::Vehicle
