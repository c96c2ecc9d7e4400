#pragma once
// Keeps the left hand on the gun while the player aims: in the animator's inverse-kinematics pass
// the left hand goes to a point on the gun and the elbow points at a hint.
#include "engine/animation/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class AnimationController;

class ShootinIKHandler : public engine::Behaviour {
 public:
  static void Bind();
  engine::Handle<engine::Animator> anim;
  float ikWeightHand = 1;
  float ikWeightElbow = 1;
  bool DoIKAnimation = false;
  engine::Handle<engine::Transform> leftIKHandTarget;
  engine::Handle<engine::Transform> leftIKHandHint;
  engine::Handle<::AnimationController> animationController;

  void Start() override;
  void OnAnimatorIK(int layerIndex) override;
};
