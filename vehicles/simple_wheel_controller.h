#pragma once
// A wheel collider's model follower; keeps the radius the wheel started with.
#include "engine/physics/wheel_collider.h"
#include "engine/scene/component.h"

namespace Game::Vehicle {

class SimpleWheelController : public engine::Behaviour {
 public:
  static void Bind();
  engine::Handle<engine::WheelCollider> Wheel;
  engine::Handle<engine::Transform> WheelModel;
  float startWheelRadius = 0;

  void Awake() override;
  void LateUpdate() override;
  void ResetWheelCollider();
};

}  // namespace Game::Vehicle
