#pragma once
// Keeps a fast body (the player, the robot form) from passing through thin colliders between two
// physics steps: a ray along each step's movement puts the body back in front of what it crossed.
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"

class DontGoThroughThings : public engine::Behaviour {
 public:
  static void Bind();
  static constexpr float minDeltaTime = 0.3f;
  static constexpr float MaxSpeedAfterHit = 5;
  int layerMask = -1;
  float skinWidth = 0.1f;
  float minimumExtent = 0;
  float partialExtent = 0;
  float previousTime = 0;
  engine::Vector3 previousPosition;
  engine::Handle<engine::Rigidbody> myRigidbody;
  engine::Handle<engine::Collider> myCollider;
  engine::Vector3 offset{0, 1, 0};

  // After the owner moved the body by hand, so no sweep spans the jump.
  void SetPrevPostion();
  void SetPrevPostion(engine::Vector3 position) { previousPosition = position; }

  void Start() override;
  void FixedUpdate() override;

 private:
  bool started_ = false;
};
