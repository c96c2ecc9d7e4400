/*
 * Registers the abstract hit effect by name, with no fields listed.
 */
#include "combat/base_hit_effect.h"

#include "engine/serialization/type_registry.h"

void BaseHitEffect::Bind() {
  engine::RegisterType<BaseHitEffect>("BaseHitEffect");
}
