/*
 * Registers the spark effect's particle list and burst size by name, so that type data can fill
 * them.
 */
#include "combat/sparks_hit_effect.h"

#include "engine/particles/particle_system.h"
#include "engine/serialization/type_registry.h"

void SparksHitEffect::Bind() {
  engine::RegisterType<SparksHitEffect>("SparksHitEffect")
      .Base<BaseHitEffect>()
      .Field("m_Particles", &SparksHitEffect::m_Particles)
      .Field("countEmit", &SparksHitEffect::countEmit);
}
