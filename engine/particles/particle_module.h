#pragma once
// Steps the enabled particle systems after the late-update hooks with the scaled frame time.
#include <vector>

#include "engine/scene/world.h"

namespace engine {

class ParticleSystem;

class ParticleModule final : public WorldModule {
 public:
  ModuleOrder order() const override { return ModuleOrder::Particles; }
  void OnLateFrame() override;
  void Add(ParticleSystem* p);
  void Remove(ParticleSystem* p);

 private:
  std::vector<ParticleSystem*> systems_;
  bool dirty_ = false;
  int iterating_ = 0;
};

}  // namespace engine
