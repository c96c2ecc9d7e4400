#include "combat/blood_hit_effect.h"

#include "engine/serialization/type_registry.h"

void BloodHitEffect::Bind() {
  engine::RegisterType<BloodHitEffect>("BloodHitEffect").Base<BaseHitEffect>();
}
