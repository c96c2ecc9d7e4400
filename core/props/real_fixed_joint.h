#pragma once
// A two-bone arm solver on the upper-arm bone: bends the arm so the hand reaches the target,
// after each frame's movement.
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class RealFixedJoint : public engine::Behaviour {
 public:
  static void Bind();
  bool Debug = false;
  engine::Handle<engine::Transform> Forearm;
  engine::Handle<engine::Transform> Hand;
  engine::Handle<engine::Transform> Target;
  engine::Handle<engine::Transform> RooTransform;
  engine::Vector3 OfsetRotation{90, 0, 0};
  engine::Vector3 ForearmOfsetRotation{90, 0, 0};
  engine::Vector3 HandOfsetRotation{90, 0, 0};
  float Transition = 0.1f;
  float elbowAngle = 0;
  engine::Handle<engine::Transform> armIK;
  engine::Handle<engine::Transform> armRotation;
  float upperArmLength = 0;
  float forearmLength = 0;
  float armLength = 0;

  void Start() override;
  void LateUpdate() override;

 private:
  // Turns bone like its copy under armIK when armIK turns from facing next to facing the target.
  void Aim(engine::Transform* bone, engine::Vector3 next);
};
