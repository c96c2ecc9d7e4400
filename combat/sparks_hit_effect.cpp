#include "combat/sparks_hit_effect.h"

#include "engine/serialization/type_registry.h"

void SparksHitEffect::Bind() {
  engine::RegisterType<SparksHitEffect>("SparksHitEffect").Base<BaseHitEffect>();
}
