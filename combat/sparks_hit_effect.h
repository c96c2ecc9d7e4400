#pragma once
// The sparks burst at hit points; the last one to wake is the one used.
#include <vector>

#include "combat/base_hit_effect.h"
#include "core/scene_singleton.h"

namespace engine {
class ParticleSystem;
}

class SparksHitEffect : public core::SceneSingleton<SparksHitEffect, BaseHitEffect> {
 public:
  static void Bind();
  std::vector<engine::Handle<engine::ParticleSystem>> m_Particles;
  int countEmit = 1;

  static SparksHitEffect* Instance() { return Find(); }

  // Moves the emitter to the point and bursts countEmit particles from each system.
  void Emit(engine::Vector3 pos) override;
  // Points emitted at so far.
  const std::vector<engine::Vector3>& Emitted() const { return emitted_; }

  void Awake() override;

 private:
  std::vector<engine::Vector3> emitted_;
};
