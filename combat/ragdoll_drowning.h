#pragma once
// Keeps a ragdoll in water floating at the surface.
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class RagdollDrowning : public engine::Behaviour {
 public:
  static void Bind();
  static constexpr float FloatingForce = 1100;
  static constexpr float ClampVelocity = 0.5f;
  float waterHight = 0;
  engine::Handle<engine::Transform> hips;
  bool isInit = false;

  void Init(float waterHeight, engine::Transform* hipsBone) {
    waterHight = waterHeight;
    hips = hipsBone;
    isInit = true;
  }
};
