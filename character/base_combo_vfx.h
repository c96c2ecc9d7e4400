#pragma once
// A combo's visual: its particle systems play while it is active, and each one-shot system emits
// one particle per activation.
#include <vector>

#include "contracts/base_particles_vfx.h"

class BaseComboVFX : public BaseParticlesVFX {
 public:
  bool DebugLog_BaseComboVFX = false;
  std::vector<engine::Handle<engine::ParticleSystem>> OneshotParticles;

  BaseComboVFX() { EffectDuration = 5; }
  void ActivateFX() override;
};
