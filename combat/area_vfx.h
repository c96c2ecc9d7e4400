/*
 * Declares an effect whose size is driven by a radius, with settings for a sample collider and for
 * growth between two limits. Activation applies a radius through SetAreaRadius, and deactivation
 * stops the particle systems.
 */
#pragma once
// Particle effects scaled with an area's radius: following a sample sphere, or growing.
#include <vector>

#include "contracts/base_fx.h"
#include "engine/math/vector3.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"

class AreaVFX : public BaseFX {
 public:
  static void Bind();
  bool DebugLog_AreaVFX = false;
  std::vector<engine::Handle<engine::GameObject>> GameObjects;
  engine::Vector3 ScaleMultiplier{1, 1, 1};
  engine::Handle<engine::SphereCollider> SampleCollider;
  float MinRadius = 1;
  float MaxRadius = 1;
  float GrowPerSecond = 0;
  bool StartFromMin = true;
  engine::Handle<engine::ParticleSystem> ps;
  std::vector<engine::Handle<engine::ParticleSystem>> particleSystems;
  float defaultRadius = 0;
  float currRadius = 0;

  void SetAreaRadius(float radius);
  void AutoChangeSize();
  void StopParticleSystems();

  void Start() override;
  void FixedUpdate() override;
  // The assignment inside the call also resets currRadius, so a reused effect starts again from
  // defaultRadius.
  void ActivateFX() override { SetAreaRadius(currRadius = defaultRadius); }
  void DeactivateFX() override { StopParticleSystems(); }
};
