#pragma once
// Keeps a loose child body near its parent and near the speed of a reference body.
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class RigidBodySlowDown : public engine::Behaviour {
 public:
  static void Bind();
  static constexpr float MaxDistanceFactor = 1.5f;
  float MaxSpeed = 3;
  engine::Handle<engine::Rigidbody> MainRigidbody;
  engine::Handle<engine::Rigidbody> rigidbody;
  engine::Handle<engine::Transform> parrantTransform;
  float StartDistanceToParant = 0;
  float distanceToParrant = 0;

  void Start() override;
  void Update() override;
};
