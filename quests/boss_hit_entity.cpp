/*
 * Registers BossHitEntity with HitEntity as its base type.
 */
#include "quests/boss_hit_entity.h"

#include "engine/serialization/type_registry.h"

void BossHitEntity::Bind() {
  engine::RegisterType<BossHitEntity>("BossHitEntity").Base<HitEntity>();
}
