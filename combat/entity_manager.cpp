#include "combat/entity_manager.h"

#include <algorithm>

#include "character/hit_entity.h"
#include "engine/serialization/type_registry.h"

void EntityManager::Register(HitEntity* entity) {
  if (!entity || IsRegistered(entity)) return;
  living_.emplace_back(entity);
}

void EntityManager::OnDeath(HitEntity* entity) {
  std::erase_if(living_, [entity](const engine::Handle<HitEntity>& h) { return !h || h.get() == entity; });
  deaths_.emplace_back(entity);
}

void EntityManager::OverallAlarm(HitEntity* attacker, HitEntity* victim, engine::Vector3 position, float range) {
  alarms_.push_back({engine::Handle<HitEntity>(attacker), engine::Handle<HitEntity>(victim), position, range});
}

bool EntityManager::IsRegistered(const HitEntity* entity) const {
  return std::any_of(living_.begin(), living_.end(), [entity](const engine::Handle<HitEntity>& h) { return h.get() == entity; });
}

int EntityManager::LivingCount() const {
  return static_cast<int>(std::count_if(living_.begin(), living_.end(), [](const engine::Handle<HitEntity>& h) { return static_cast<bool>(h); }));
}

void EntityManager::Bind() {
  engine::RegisterType<EntityManager>("EntityManager");
}
