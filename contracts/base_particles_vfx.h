/*
 * Ties particle playback to the BaseFX timer, so the systems start with the effect and stop when
 * it is stopped or expires.
 */
#pragma once
// A timed effect that plays its particle systems.
#include <vector>

#include "contracts/base_fx.h"
#include "engine/particles/particle_system.h"

class BaseParticlesVFX : public BaseFX {
 public:
  static void Bind();
  bool DebugLog_BaseParticlesVFX = false;
  std::vector<engine::Handle<engine::ParticleSystem>> ParticleEffects;

  void StartEffect() override;
  void StopEffect() override;
  void ActivateFX() override;
  void DeactivateFX() override;
};
