#pragma once
// Particle systems started and stopped by events; subclasses choose the events.
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"

class TriggerableVFX : public engine::Behaviour {
 public:
  bool ShowDebug = false;
  std::vector<engine::Handle<engine::ParticleSystem>> ParticleSystems;

  // Stopped, then the events subscribed.
  void Start() override;
  void OnDestroy() override;
  virtual void SetTriggerEvent() {}
  virtual void UnsetTriggerEvent() {}
  void StartVFX();
  void StopVFX();
};
