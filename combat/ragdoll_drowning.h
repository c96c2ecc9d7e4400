#pragma once
// Keeps a ragdoll in water floating at the surface while the player can see it; out of sight
// the ragdoll goes back to the pool.
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class RagdollDrowning : public engine::Behaviour {
 public:
  static void Bind();
  static constexpr float FloatingForce = 1100;
  static constexpr float ClampVelocity = 0.5f;
  float waterHight = 0;
  engine::Handle<engine::Transform> hips;
  engine::Handle<engine::Rigidbody> body;
  bool isInit = false;

  void Init(float waterHeight, engine::Transform* hipsBone);
  void FixedUpdate() override;
  void OnDisable() override { isInit = false; }
};
