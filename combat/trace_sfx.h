#pragma once
// The single bullet trace of the scene.
#include <vector>

#include "core/scene_singleton.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

namespace engine {
class ParticleSystem;
}

class TraceSFX : public core::SceneSingleton<TraceSFX> {
 public:
  std::vector<engine::Handle<engine::ParticleSystem>> emmiters;

  static TraceSFX* Instance() { return Find(); }

  void Awake() override;
  void Emit(engine::Vector3 pos, engine::Vector3 direction);
  // Traces drawn so far.
  int EmitCount() const { return emitCount_; }

 private:
  int emitCount_ = 0;
};
