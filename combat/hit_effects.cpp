/*
 * Moves an effect's object to the hit point, emits from its particle systems there and records the
 * point in emitted_.
 */
#include "combat/blood_hit_effect.h"
#include "combat/sparks_hit_effect.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/transform.h"

namespace {
void Burst(engine::Component* c, const std::vector<engine::Handle<engine::ParticleSystem>>& systems, int count,
           engine::Vector3 pos) {
  // The object moves before the burst, so the particles start at this hit rather than at the
  // previous one.
  c->transform()->set_position(pos);
  for (const auto& ps : systems)
    if (ps) ps->Emit(count);
}
}  // namespace

void BaseHitEffect::Awake() {
  // Emptied first, so a second Awake does not list a system twice.
  emmiters.clear();
  for (auto* ps : GetComponentsInChildren<engine::ParticleSystem>(true)) emmiters.push_back(ps);
}

void BloodHitEffect::Awake() { SceneSingleton::Awake(); }

void BloodHitEffect::Emit(engine::Vector3 pos) {
  Burst(this, m_Particles, countEmit, pos);
  emitted_.push_back(pos);
}

void SparksHitEffect::Awake() { SceneSingleton::Awake(); }

void SparksHitEffect::Emit(engine::Vector3 pos) {
  Burst(this, m_Particles, countEmit, pos);
  emitted_.push_back(pos);
}
