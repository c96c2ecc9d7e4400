#pragma once
// A particle effect shown where something is hit.
#include <vector>

#include "engine/math/vector3.h"
#include "engine/scene/component.h"

namespace engine {
class ParticleSystem;
}

class BaseHitEffect : public engine::Behaviour {
 public:
  static void Bind();
  std::vector<engine::Handle<engine::ParticleSystem>> emmiters;

  void Awake() override;
  virtual void Emit(engine::Vector3 pos) = 0;
};
