#pragma once
// The sparks burst at hit points; the last one to wake is the one used.
#include <vector>

#include "combat/base_hit_effect.h"

namespace engine {
class ParticleSystem;
}

class SparksHitEffect : public BaseHitEffect {
 public:
  static void Bind();
  std::vector<engine::Handle<engine::ParticleSystem>> m_Particles;
  int countEmit = 1;

  static SparksHitEffect* Instance() { return instance_.get(); }

  // Moves the emitter to the point and bursts countEmit particles from each system.
  void Emit(engine::Vector3 pos) override;
  // Points emitted at so far.
  const std::vector<engine::Vector3>& Emitted() const { return emitted_; }

  void Awake() override;
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  std::vector<engine::Vector3> emitted_;
  static inline engine::Handle<SparksHitEffect> instance_;
};
