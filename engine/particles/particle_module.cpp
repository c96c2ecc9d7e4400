/*
 * Steps the registered particle systems once per late frame. Each system stores its slot in
 * moduleIndex_, so removal just nulls the slot, and the holes are squeezed out and the indices
 * renumbered once no loop is running.
 */
#include "engine/particles/particle_module.h"

#include <algorithm>

#include "engine/particles/particle_system.h"
#include "engine/scene/time.h"

namespace engine {

void ParticleModule::Add(ParticleSystem* p) {
  if (!p || p->moduleIndex_ >= 0) return;
  p->moduleIndex_ = static_cast<int>(systems_.size());
  systems_.push_back(p);
}

void ParticleModule::Remove(ParticleSystem* p) {
  if (!p || p->moduleIndex_ < 0) return;
  systems_[p->moduleIndex_] = nullptr;
  p->moduleIndex_ = -1;
  dirty_ = true;
}

void ParticleModule::OnLateFrame() {
  float dt = Time::deltaTime();
  ++iterating_;
  // The count is taken up front, so a system added during the loop waits for the next frame.
  size_t n = systems_.size();
  for (size_t i = 0; i < n; ++i)
    if (ParticleSystem* p = systems_[i]) p->Step(dt * p->main_.simulationSpeed);
  --iterating_;
  if (dirty_ && iterating_ == 0) {
    dirty_ = false;
    systems_.erase(std::remove(systems_.begin(), systems_.end(), nullptr), systems_.end());
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->moduleIndex_ = static_cast<int>(i);
  }
}

}  // namespace engine
