/*
 * Keeps lists of handles to living, killed and player entities and to ragdolls, and answers
 * distance queries and alarms from them. Register puts an entity among the living and OnDeath
 * moves it to the killed, so a later Register makes it count as alive again. A handle can outlast
 * its object, so the searches test what it yields before using it, and stale entries go when a
 * list is next tidied. OverallAlarm builds on FindAllClosestNPCs and spaces out each disturber's
 * alarms through overallCallers.
 */
#include "combat/entity_manager.h"

#include <algorithm>
#include <limits>

#include "contracts/hit_entity.h"
#include "contracts/i_human.h"
#include "contracts/i_level_manager.h"
#include "contracts/i_player_manager.h"
#include "contracts/i_player.h"
#include "contracts/i_player_interactions_manager.h"
#include "combat/base_npc.h"
#include "combat/base_status_npc.h"
#include "combat/factions_manager.h"
#include "combat/ragdoll_status.h"
#include "combat/ragdoll_wake_uper.h"
#include "combat/specific_npc_links.h"
#include "combat/weapon_for_smart_humanoid_npc.h"
#include "contracts/i_vehicle_status.h"
#include "core/pool_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

using engine::Handle;
using engine::Vector3;

namespace {
template <typename T>
bool Contains(const std::vector<Handle<T>>& set, const T* e) {
  return std::any_of(set.begin(), set.end(), [e](const Handle<T>& h) { return h.get() == e; });
}
template <typename T>
void Add(std::vector<Handle<T>>& set, T* e) {
  // Null and entries already present are ignored, so registering twice is harmless and each object
  // appears once.
  if (e && !Contains(set, static_cast<const T*>(e))) set.emplace_back(e);
}
template <typename T>
void Remove(std::vector<Handle<T>>& set, const T* e) {
  // Drops expired handles along with e, so a removal also tidies the list.
  std::erase_if(set, [e](const Handle<T>& h) { return !h || h.get() == e; });
}
}  // namespace

EntityManager* EntityManager::Instance() { return &engine::World::Current().Module<EntityManager>(); }

void EntityManager::Prune(std::vector<Handle<HitEntity>>& set) {
  std::erase_if(set, [](const Handle<HitEntity>& h) { return !h; });
}

void EntityManager::Register(HitEntity* enemy) {
  if (!enemy) return;
  Prune(enemies);
  Add(enemies, enemy);
  // An entity that is registered again after its death, as a reused object would be, must stop
  // counting as killed.
  Remove(killedEntities, static_cast<const HitEntity*>(enemy));
}

void EntityManager::RegisterPlayer(HitEntity* player) {
  Prune(players);
  Add(players, player);
}

HitEntity* EntityManager::Player() const {
  for (const auto& h : players) {
    // An expired handle yields null, which the cast passes on, so one test skips both missing
    // objects and players that are not human.
    auto* human = dynamic_cast<contracts::IHuman*>(h.get());
    if (human && !human->IsRemote()) return h.get();
  }
  return nullptr;
}

void EntityManager::RegisterLivingRagdoll(RagdollStatus* ragdoll) {
  std::erase_if(livingRagdolls, [](const Handle<RagdollStatus>& h) { return !h; });
  Add(livingRagdolls, ragdoll);
}

void EntityManager::UnregisterRagdoll(RagdollStatus* ragdoll) {
  Remove(livingRagdolls, static_cast<const RagdollStatus*>(ragdoll));
}

void EntityManager::OnDeath(HitEntity* enemy) {
  if (!enemy) return;
  HitEntity* player = core::Seam<contracts::IPlayerInteractionsManager>::Get().PlayerEntity();
  bool byPlayer = player && enemy->LastHitOwner.get() == player;
  // Killing a friendly entity earns no experience, but the kill event below is still raised for
  // it. The cast drops the fraction: 12.9 gives 12 points.
  if (byPlayer && FactionsManager::GetRelations(player->Faction, enemy->Faction) != Relations::Friendly)
    if (contracts::ILevelManager* levels = core::Seam<contracts::ILevelManager>::Find())
      levels->AddExperience(static_cast<int>(enemy->ExperienceForAKill), true);
  // Listeners run before the lists change, so during the event the victim is still registered as
  // living and this death has not yet been recorded in killedEntities.
  if (byPlayer && !PlayerKillEvent.empty()) PlayerKillEvent.Invoke(enemy);
  Prune(killedEntities);
  Add(killedEntities, enemy);
  Remove(enemies, static_cast<const HitEntity*>(enemy));
}

bool EntityManager::EntityWasKilled(const HitEntity* entity) const { return Contains(killedEntities, entity); }

HitEntity* EntityManager::Find(Vector3 pos, float radius, const std::string& ignoreTag) const {
  HitEntity* best = nullptr;
  float bestD = std::numeric_limits<float>::max();
  // Comparing squared distances avoids a square root per entity. With radius 10 the limit is 100,
  // so an entity exactly 10 away is left out.
  float r2 = radius * radius;
  for (const auto& h : enemies) {
    HitEntity* e = h.get();
    // An empty ignoreTag switches the tag filter off.
    if (!e || (!ignoreTag.empty() && e->gameObject()->CompareTag(ignoreTag))) continue;
    float d = (e->transform()->position() - pos).sqrMagnitude();
    // The strict comparison with bestD means that of two equally near entities the one registered
    // first wins.
    if (d < r2 && d < bestD) {
      bestD = d;
      best = e;
    }
  }
  return best;
}

std::vector<BaseStatusNPC*> EntityManager::FindAllClosestNPCs(Vector3 aroundPosition, float radius,
                                                              bool onPlayerSignlineOnly) const {
  std::vector<BaseStatusNPC*> result;
  // pm stays null when no sight test is asked for or no player manager exists; the NPCs are then
  // filtered by state, faction and distance alone.
  contracts::IPlayerManager* pm = onPlayerSignlineOnly ? core::Seam<contracts::IPlayerManager>::Find() : nullptr;
  for (const auto& h : enemies) {
    auto* npc = dynamic_cast<BaseStatusNPC*>(h.get());
    if (!npc || !npc->gameObject()->activeInHierarchy() || npc->Faction == ::Faction::Player) continue;
    // The radius is inclusive here, unlike in Find. Results keep the order of registration and are
    // not sorted by distance.
    if (Vector3::Distance(npc->transform()->position(), aroundPosition) > radius) continue;
    if (pm && !pm->OnPlayerSignline(*npc, radius)) continue;
    result.push_back(npc);
  }
  return result;
}

// Alerts NPCs near position to the disturber, at most once per CallOverallReloadTime for each
// disturber. After an alarm at 10 s, a call at 11.5 s is dropped and one at 12 s goes through. A
// dropped call leaves lastAlarm alone, so repeated calls do not lengthen the wait.
void EntityManager::OverallAlarm(HitEntity* disturber, HitEntity* victim, Vector3 position, float range) {
  if (!disturber) return;
  float now = engine::Time::time();
  std::erase_if(overallCallers, [](const Caller& c) { return !c.entity; });
  auto it = std::find_if(overallCallers.begin(), overallCallers.end(),
                         [disturber](const Caller& c) { return c.entity.get() == disturber; });
  bool first = it == overallCallers.end();
  if (first) {
    overallCallers.push_back({Handle<HitEntity>(disturber), now - CallOverallReloadTime});
    if (PoolManager* pool = PoolManager::instance()) {
      Handle<HitEntity> who(disturber);
      // Forgets the disturber when its object goes back to the pool, so a reused object does not
      // inherit the old waiting time. Hooking this up only for a new entry avoids adding one
      // callback per alarm.
      pool->AddBeforeReturnEvent(disturber->gameObject(), [this, who](engine::GameObject*) {
        std::erase_if(overallCallers, [&who](const Caller& c) { return !c.entity || c.entity.get() == who.get(); });
      });
    }
    it = overallCallers.end() - 1;
  }
  // A new entry stands at now - 2 s, so its first alarm always passes (also when the sum rounds up).
  if (!first && now < it->lastAlarm + CallOverallReloadTime) return;
  // The NPC calls below may lead back into this class and change overallCallers, which would
  // invalidate the iterator. The index is kept instead and checked again after the loop.
  size_t index = static_cast<size_t>(it - overallCallers.begin());
  for (BaseStatusNPC* npc : FindAllClosestNPCs(position, range, true)) {
    if (static_cast<HitEntity*>(npc) == disturber) continue;
    BaseNPC* base = npc->BaseNPC.get();
    SpecificNPCLinks* links = base ? base->SpecificNpcLinks.get() : nullptr;
    // Cowards and police react whoever the victim is; other NPCs need to be friendly to the
    // victim, as tested next.
    if ((links && links->SmartActionType == ActionType::Coward) || npc->Faction == ::Faction::Police)
      npc->OnStatusAlarm(disturber);
    if (victim && static_cast<HitEntity*>(npc) != victim &&
        FactionsManager::GetRelations(npc->Faction, victim->Faction) == Relations::Friendly)
      npc->OnStatusAlarm(disturber);
  }
  // If the entry has moved, it is searched for by entity; if it is gone, nothing is stamped.
  if (index < overallCallers.size() && overallCallers[index].entity.get() == disturber)
    overallCallers[index].lastAlarm = now;
  else
    for (Caller& c : overallCallers)
      if (c.entity.get() == disturber) c.lastAlarm = now;
}

void EntityManager::SingleAlarm(HitEntity* disturber, HitEntity* victim) {
  if (!disturber || !victim) return;
  if (auto* npc = dynamic_cast<BaseStatusNPC*>(victim)) npc->OnStatusAlarm(disturber);
}

void EntityManager::ReturnToPoolAllEnemiesAroundPoint(Vector3 point, float radius) {
  // The objects are gathered first because returning one may change enemies while it is being
  // walked.
  std::vector<engine::GameObject*> toReturn;
  for (const auto& h : enemies) {
    HitEntity* e = h.get();
    if (!e || !e->gameObject()->activeInHierarchy()) continue;
    if (Vector3::Distance(e->transform()->position(), point) > radius) continue;
    if (dynamic_cast<BaseStatusNPC*>(e)) {
      toReturn.push_back(e->gameObject());
    } else if (dynamic_cast<contracts::IVehicleStatus*>(e)) {
      // For a vehicle the parent object is what goes back to the pool, not the status object
      // itself; a vehicle without a parent is left in place.
      if (engine::Transform* parent = e->transform()->parent()) toReturn.push_back(parent->gameObject());
    }
  }
  if (PoolManager* pool = PoolManager::instance())
    for (engine::GameObject* go : toReturn) pool->ReturnToPool(go);
  ReturnAllLivingRagdollsAroundPoint(point, radius);
}

void EntityManager::ReturnAllLivingRagdollsAroundPoint(Vector3 point, float radius) {
  std::vector<RagdollStatus*> chosen;
  for (const auto& h : livingRagdolls) {
    RagdollStatus* rd = h.get();
    if (!rd) continue;
    if (Vector3::Distance(rd->transform()->position(), point) > radius) continue;
    if (rd->gameObject()->activeInHierarchy()) chosen.push_back(rd);
  }
  for (RagdollStatus* rd : chosen) {
    // The action runs 0.2 s later, when the ragdoll may no longer exist, so it holds a handle and
    // looks the object up again.
    Handle<RagdollStatus> keep(rd);
    rd->Invoke(
        [keep] {
          if (RagdollStatus* r = keep.get())
            if (RagdollWakeUper* w = r->wakeUper.get()) w->DeInitRagdoll(true, true, false);
        },
        0.2f);
  }
}

bool EntityManager::IsRegistered(const HitEntity* entity) const { return Contains(enemies, entity); }

int EntityManager::LivingCount() const {
  // Expired handles can stay in the list until the next tidy-up, so the list's size could be too
  // high.
  return static_cast<int>(std::count_if(enemies.begin(), enemies.end(), [](const Handle<HitEntity>& h) { return static_cast<bool>(h); }));
}

std::optional<float> EntityManager::LastAlarmTime(const HitEntity* disturber) const {
  for (const Caller& c : overallCallers)
    if (c.entity && c.entity.get() == disturber) return c.lastAlarm;
  return std::nullopt;
}
