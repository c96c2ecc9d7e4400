#pragma once
// Small components of effect templates: play while enabled, stop after a delay, switch off after
// a delay.
#include "engine/scene/component.h"

namespace engine {
class ParticleSystem;
}

class EmitOnEnable : public engine::Behaviour {
 public:
  engine::Handle<engine::ParticleSystem> emitter;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

class FadeOutParticles : public engine::Behaviour {
 public:
  float DelayBeforeFade = 0;
  float StartedFadeProgress = 1;
  engine::Handle<engine::ParticleSystem> emitter;
  float minEmission = 0;
  float maxEmission = 0;
  float delayTimer = 0;
  float fadeOutProgress = 0;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

class DelayedDisableObject : public engine::Behaviour {
 public:
  float Delay = 0;
  float delayTimer = 0;
  void OnEnable() override { delayTimer = Delay; }
  void Update() override;
};
