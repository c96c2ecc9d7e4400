#pragma once
// Moves and spins a transform at constant rates: Speed in units per second along the target's
// local axes, Rotation as axis times degrees per second.
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class TransformMover : public engine::Behaviour {
 public:
  static void Bind();
  engine::Handle<engine::Transform> Target;
  engine::Vector3 Speed;
  engine::Vector3 Rotation;
  bool MoveInFixedUpdate = false;

  void Update() override;
  void FixedUpdate() override;

 private:
  void Step(float dt);
};
