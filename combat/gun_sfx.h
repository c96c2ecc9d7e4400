#pragma once
// A muzzle flash: the particle systems under its object, moved to the muzzle and played.
#include <vector>

#include "engine/math/vector3.h"
#include "engine/scene/component.h"

namespace engine {
class ParticleSystem;
}

class GunSFX : public engine::Behaviour {
 public:
  std::vector<engine::Handle<engine::ParticleSystem>> emmiters;

  void Awake() override;
  void Emit(engine::Vector3 pos, engine::Vector3 direction);
};
