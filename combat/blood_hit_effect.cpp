/*
 * Registers the blood effect on top of BaseHitEffect and exposes its particles and emit count by
 * field name.
 */
#include "combat/blood_hit_effect.h"

#include "engine/particles/particle_system.h"
#include "engine/serialization/type_registry.h"

void BloodHitEffect::Bind() {
  engine::RegisterType<BloodHitEffect>("BloodHitEffect")
      .Base<BaseHitEffect>()
      .Field("m_Particles", &BloodHitEffect::m_Particles)
      .Field("countEmit", &BloodHitEffect::countEmit);
}
