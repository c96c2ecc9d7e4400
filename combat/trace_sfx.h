#pragma once
// The single bullet trace of the scene.
#include <vector>

#include "engine/math/vector3.h"
#include "engine/scene/component.h"

namespace engine {
class ParticleSystem;
}

class TraceSFX : public engine::Behaviour {
 public:
  std::vector<engine::Handle<engine::ParticleSystem>> emmiters;

  static TraceSFX* Instance() { return instance_.get(); }

  void Awake() override;
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }
  void Emit(engine::Vector3 pos, engine::Vector3 direction);
  // Traces drawn so far.
  int EmitCount() const { return emitCount_; }

 private:
  int emitCount_ = 0;
  static inline engine::Handle<TraceSFX> instance_;
};
