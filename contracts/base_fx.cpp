/*
 * Implements the timed effect and its particle version. StartEffect sets an end time, FixedUpdate
 * checks it while the effect is active, and StopEffect resets it to 0, which means no end is set.
 */
#include "contracts/base_fx.h"
#include "contracts/base_particles_vfx.h"
#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

void BaseFX::StartEffect() {
  effectIsActive = true;
  const float now = engine::Time::time();
  if (timeToStop == 0) timeToStop = now;
  // With a duration of 5, starts at 10 and 12 end at 20 when stackable, otherwise at 17.
  timeToStop = (StackableDuration ? timeToStop : now) + EffectDuration;
}

void BaseFX::StopEffect() {
  effectIsActive = false;
  timeToStop = 0;
}

void BaseFX::CheckAutoStop() {
  // A duration of 0 runs until StopEffect is called. That call is virtual, so the particles stop
  // too.
  if (EffectDuration != 0 && timeToStop != 0 && engine::Time::time() >= timeToStop) StopEffect();
}

void BaseFX::FixedUpdate() {
  if (effectIsActive) CheckAutoStop();
}

void BaseParticlesVFX::StartEffect() {
  BaseFX::StartEffect();
  ActivateFX();
}

void BaseParticlesVFX::StopEffect() {
  BaseFX::StopEffect();
  DeactivateFX();
}

void BaseParticlesVFX::ActivateFX() {
  for (const auto& p : ParticleEffects)
    if (p) p->Play();
}

void BaseParticlesVFX::DeactivateFX() {
  for (const auto& p : ParticleEffects)
    if (p && p->isPlaying()) p->Stop();
}

void BaseFX::Bind() {
  engine::RegisterType<BaseFX>("BaseFX")
      .Field("DebugLog", &BaseFX::DebugLog)
      .Field("EffectDuration", &BaseFX::EffectDuration)
      .Field("StackableDuration", &BaseFX::StackableDuration);
}

void BaseParticlesVFX::Bind() {
  engine::RegisterType<BaseParticlesVFX>("BaseParticlesVFX")
      .Base<BaseFX>()
      .Field("ParticleEffects", &BaseParticlesVFX::ParticleEffects);
}
