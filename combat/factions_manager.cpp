/*
 * Decides how any two factions stand to each other and keeps the player's standing up to date.
 * RelationManager holds working copies of the default lists: a number per faction for the player,
 * and a fixed relation per pair of NPC factions. FactionsManager sits in front of it, raises an
 * event after each change and saves the player's part in the profile. Crimes lower the standing
 * with the police and their friends, and a slow timer raises it again after a quiet spell. Awake
 * loads the saved values first and then resets the police side.
 */
#include "combat/factions_manager.h"

#include <algorithm>
#include <stdexcept>

#include "contracts/hit_entity.h"
#include "core/game_event.h"
#include "core/pool_manager.h"
#include "core/profile/base_profile.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

// ---- records and lists ----

void PlayerRelations::Bind() {
  engine::RegisterType<PlayerRelations>("PlayerRelations")
      .Field("NpcFaction", &PlayerRelations::NpcFaction)
      .Field("RelationValue", &PlayerRelations::RelationValue);
}

void NpcRelations::Bind() {
  engine::RegisterType<NpcRelations>("NpcRelations")
      .Field("FirstFaction", &NpcRelations::FirstFaction)
      .Field("SecondFaction", &NpcRelations::SecondFaction)
      .Field("TheirRelations", &NpcRelations::TheirRelations);
}

void PlayerRelationsList::Bind() {
  // A pointer to an inherited member has the base class's type; the cast turns it into one of
  // PlayerRelationsList. The same goes for NpcRelationsList below.
  engine::RegisterType<PlayerRelationsList>("PlayerRelationsList")
      .Field("m_Details", static_cast<std::vector<PlayerRelations> PlayerRelationsList::*>(&PlayerRelationsList::m_Details));
}

void NpcRelationsList::Bind() {
  engine::RegisterType<NpcRelationsList>("NpcRelationsList")
      .Field("m_Details", static_cast<std::vector<NpcRelations> NpcRelationsList::*>(&NpcRelationsList::m_Details));
}

// ---- relation manager ----

void RelationManager::Bind() {
  engine::RegisterType<RelationManager>("RelationManager")
      .Field("m_DefaultPlayerRaltions", &RelationManager::m_DefaultPlayerRaltions)
      .Field("m_DefaultNPCRelations", &RelationManager::m_DefaultNPCRelations);
}

// Throws away changes made during play and starts again from the defaults.
void RelationManager::OnEnable() {
  LoadDefaultPlayerRelationValues();
  LoadDefaultNPCRelationValues();
}

// Resetting here as well keeps one session's changes from lingering in the object after it is
// disabled.
void RelationManager::OnDisable() { OnEnable(); }

void RelationManager::LoadDefaultPlayerRelationValues() {
  // Cleared first, so a reload replaces the entries and does not double them. Without a default
  // list the working list stays empty and fills on demand.
  m_PlayerRelationsListVariable.Clear();
  if (const PlayerRelationsList* d = m_DefaultPlayerRaltions.get())
    for (const PlayerRelations& r : d->m_Details) m_PlayerRelationsListVariable.Add(r);
}

void RelationManager::LoadDefaultNPCRelationValues() {
  m_NPCRelationsListVariable.Clear();
  if (const NpcRelationsList* d = m_DefaultNPCRelations.get())
    for (const NpcRelations& r : d->m_Details) m_NPCRelationsListVariable.Add(r);
}

// Finds the faction's entry or adds a fresh one, so callers always get something to change. Use
// the reference at once: a later call that adds a faction may move the entries.
PlayerRelations& RelationManager::GetPlayerRelations(Faction faction) {
  for (PlayerRelations& r : m_PlayerRelationsListVariable.m_Details)
    if (r.NpcFaction == faction) return r;
  PlayerRelations fresh;
  fresh.NpcFaction = faction;
  m_PlayerRelationsListVariable.Add(fresh);
  return m_PlayerRelationsListVariable.m_Details.back();
}

// Returns a copy and adds nothing, so the defaults cannot be altered through it.
PlayerRelations RelationManager::GetDefaultPlayerRelations(Faction faction) const {
  if (const PlayerRelationsList* d = m_DefaultPlayerRaltions.get())
    for (const PlayerRelations& r : d->m_Details)
      if (r.NpcFaction == faction) return r;
  PlayerRelations fresh;
  fresh.NpcFaction = faction;
  return fresh;
}

// The order of the two factions does not matter: an entry for Police and Player also answers for
// Player and Police. An unknown pair is added to the list and answered as Neutral.
Relations RelationManager::GetNpcRelations(Faction first, Faction second) {
  for (const NpcRelations& r : m_NPCRelationsListVariable.m_Details)
    if ((r.FirstFaction == first && r.SecondFaction == second) || (r.FirstFaction == second && r.SecondFaction == first))
      return r.TheirRelations;
  NpcRelations fresh;
  fresh.FirstFaction = first;
  fresh.SecondFaction = second;
  m_NPCRelationsListVariable.Add(fresh);
  return Relations::Neutral;
}

bool RelationManager::Ignored(Faction f) const {
  return std::find(ignoredFactionsToSave.begin(), ignoredFactionsToSave.end(), f) != ignoredFactionsToSave.end();
}

// Fills two parallel arrays in which the same index belongs to the same faction, so an ignored
// faction has to be left out of both. Entries are appended; pass empty vectors.
void RelationManager::SavePlayerRelations(std::vector<int>& factions, std::vector<float>& values) const {
  for (const PlayerRelations& r : m_PlayerRelationsListVariable.m_Details) {
    if (Ignored(r.NpcFaction)) continue;
    factions.push_back(static_cast<int>(r.NpcFaction));
    values.push_back(r.RelationValue);
  }
}

void RelationManager::LoadPlayerRalationVariables(const std::vector<int>* factions, const std::vector<float>* values) {
  // With nothing saved, the current values stay as they are.
  if (!factions || factions->empty()) return;
  // Starting from the defaults gives factions missing from the save their default value.
  LoadDefaultPlayerRelationValues();
  size_t n = factions->size();
  if (!values || values->size() != n) {
    engine::Log::Error("Player relations: the saved arrays differ in length (" + std::to_string(n) + " factions, " +
                       std::to_string(values ? values->size() : 0) + " values); only the matching part is read");
    // With 5 factions and 3 values, the first 3 pairs are read. With no values at all, none are,
    // and the defaults remain.
    n = values ? std::min(n, values->size()) : 0;
  }
  for (size_t i = 0; i < n; ++i) {
    int f = (*factions)[i];
    // The number comes from saved data, so its range is checked before it is cast. BossMafia
    // serves as the highest accepted value; a faction placed after it in the enum would be
    // rejected until this test is changed.
    if (f < 0 || f > static_cast<int>(Faction::BossMafia)) {
      engine::Log::Error("Player relations: saved faction " + std::to_string(f) + " at index " + std::to_string(i) +
                         " is unknown and is skipped");
      continue;
    }
    // A save may still contain a faction that is now ignored; it keeps its default.
    if (Ignored(static_cast<Faction>(f))) continue;
    GetPlayerRelations(static_cast<Faction>(f)).RelationValue = (*values)[i];
  }
}

// ---- factions manager ----

FactionsManager& FactionsManager::Instance() { return Require("FactionsManager"); }

// The assigned manager takes precedence. Without one, a private manager is created on first use
// and kept, so callers can rely on a valid reference.
RelationManager& FactionsManager::Relations_() {
  if (RelationManager* r = m_RelationManager.get()) return *r;
  if (!ownRelations_) ownRelations_ = std::make_unique<RelationManager>();
  return *ownRelations_;
}

Relations FactionsManager::GetRelations(Faction entityFaction, Faction targetFaction) {
  // These first two tests need no manager, so they hold even in a scene without one. A faction is
  // friendly to itself, except NoneFaction, which is neutral to everything.
  if (entityFaction == Faction::NoneFaction || targetFaction == Faction::NoneFaction) return Relations::Neutral;
  if (entityFaction == targetFaction) return Relations::Friendly;
  FactionsManager* m = Find();
  if (!m) return Relations::Neutral;
  // If either side is the player, the player's standing with the other faction decides, whichever
  // way round the two are given. Pairs without the player go to the NPC list.
  if (entityFaction == Faction::Player) return m->GetPlayerRelations(targetFaction);
  if (targetFaction != Faction::Player) return m->Relations_().GetNpcRelations(entityFaction, targetFaction);
  return m->GetPlayerRelations(entityFaction);
}

Relations FactionsManager::GetPlayerRelations(Faction faction) {
  // Even a query adds an entry for a faction that has none, and that entry is then saved like the
  // rest.
  return Relations_().GetPlayerRelations(faction).CurrentRelations();
}

float FactionsManager::GetPlayerRelationsValue(Faction faction) {
  return Relations_().GetPlayerRelations(faction).RelationValue;
}

Relations FactionsManager::GetNPCRelations(Faction first, Faction second) {
  return Relations_().GetNpcRelations(first, second);
}

// Takes an amount to change the standing by, while the overload below sets it to a given relation.
// Both raise the event after the change, so listeners see the new state.
void FactionsManager::ChangePlayerRelations(Faction faction, float value) {
  Relations_().GetPlayerRelations(faction).ChangeRelationValue(value);
  RelationChanged();
}

void FactionsManager::ChangePlayerRelations(Faction faction, Relations relations) {
  Relations_().GetPlayerRelations(faction).CurrentRelations(relations);
  RelationChanged();
}

void FactionsManager::SetDefaultPlayerRelations(Faction faction) {
  // Restores the number itself and not just its relation class.
  Relations_().GetPlayerRelations(faction).RelationValue = Relations_().GetDefaultPlayerRelations(faction).RelationValue;
  RelationChanged();
}

namespace {
// The other side of each Friendly pair that holds the root (pairs of a faction with itself skipped).
std::vector<Faction> FriendsOf(RelationManager& rm, Faction root) {
  // The result is a separate list, so listeners that run while standings change cannot disturb the
  // walk over the pairs. Friends of friends are not followed.
  std::vector<Faction> out;
  for (int i = 0; i < rm.CountNPCRelations(); ++i) {
    const NpcRelations& p = rm.GetNPCRelation(i);
    if (p.TheirRelations != Relations::Friendly || p.FirstFaction == p.SecondFaction) continue;
    Faction other = Faction::NoneFaction;
    if (p.FirstFaction == root) other = p.SecondFaction;
    else if (p.SecondFaction == root) other = p.FirstFaction;
    else continue;
    if (other != Faction::NoneFaction) out.push_back(other);
  }
  return out;
}
}  // namespace

void FactionsManager::ChangeFriendlyFactionsRelation(Faction rootFaction, float amount) {
  for (Faction f : FriendsOf(Relations_(), rootFaction)) ChangePlayerRelations(f, amount);
}

void FactionsManager::ChangeFriendlyFactionsRelation(Faction rootFaction, Relations newRelations) {
  for (Faction f : FriendsOf(Relations_(), rootFaction)) ChangePlayerRelations(f, newRelations);
}

void FactionsManager::CommitedACrime() {
  // Once the police are at or below the hostile threshold, further crimes do not lower the
  // standing any more.
  if (GetPlayerRelationsValue(Faction::Police) > PlayerRelations::HostileRelationsTreshold) {
    ChangePlayerRelations(Faction::Police, -1.0f);
    ChangeFriendlyFactionsRelation(Faction::Police, -1.0f);
  }
  // Set for every crime, even when the standing stays the same, so each one restarts the wait
  // before Warming.
  lastCrimeTime = engine::Time::time();
}

// Counts an attack as a crime once per victim. The victim stays listed until it goes back to the
// pool or ceases to exist, so repeated hits on it do not add up.
void FactionsManager::PlayerAttackHuman(HitEntity* victim) {
  if (!victim) return;
  std::erase_if(victimsList, [](const engine::Handle<HitEntity>& h) { return !h; });
  for (const auto& h : victimsList)
    if (h.get() == victim) return;
  // Asks the pair list directly, without the same-faction shortcut of GetRelations. A police
  // victim therefore counts only if the list has a Friendly entry for Police with itself.
  if (Relations_().GetNpcRelations(victim->Faction, Faction::Police) != Relations::Friendly) return;
  victimsList.emplace_back(victim);
  CommitedACrime();
  if (PoolManager* pool = PoolManager::instance()) {
    engine::Handle<HitEntity> who(victim);
    // The pool may run the callback after this manager is gone, so it holds a handle and not a
    // plain pointer.
    engine::Handle<FactionsManager> self(this);
    pool->AddBeforeReturnEvent(victim->gameObject(), [self, who](engine::GameObject*) {
      if (FactionsManager* m = self.get())
        std::erase_if(m->victimsList, [&who](const engine::Handle<HitEntity>& h) { return !h || h.get() == who.get(); });
    });
  }
}

void FactionsManager::ResetPoliceRelations() {
  ChangePlayerRelations(Faction::Police, Relations::Neutral);
  ChangeFriendlyFactionsRelation(Faction::Police, Relations::Neutral);
}

void FactionsManager::SavePlayerRelations() {
  std::vector<int> factions;
  std::vector<float> values;
  Relations_().SavePlayerRelations(factions, values);
  // The profile stores 32-bit integers, so the faction numbers are converted; LoadPlayerRelations
  // converts them back.
  std::vector<int32_t> stored(factions.begin(), factions.end());
  BaseProfile::StoreArray<int32_t>(stored, PlayerRelationsFactionsArrayName);
  BaseProfile::StoreArray<float>(values, PlayerRelationsValuesArrayName);
}

void FactionsManager::LoadPlayerRelations() {
  auto factions = BaseProfile::ResolveArray<int32_t>(PlayerRelationsFactionsArrayName);
  auto values = BaseProfile::ResolveArray<float>(PlayerRelationsValuesArrayName);
  // Without saved factions nothing is changed. Missing values are passed on as null, which the
  // relation manager logs before falling back on the defaults.
  if (!factions) return;
  std::vector<int> f(factions->begin(), factions->end());
  Relations_().LoadPlayerRalationVariables(&f, values ? &*values : nullptr);
}

// Erases what is stored; the standings in memory are not touched.
void FactionsManager::ClearPlayerRelations() {
  BaseProfile::ClearArray<int32_t>(PlayerRelationsFactionsArrayName);
  BaseProfile::ClearArray<float>(PlayerRelationsValuesArrayName);
}

void FactionsManager::RelationChanged() {
  if (GameEvent* e = m_RelationChangeEvent.get()) e->Raise();
}

void FactionsManager::Warming() {
  // Runs about once a second. It stops once the police standing reaches 0 or more, and that value
  // alone also decides for the friends of the police.
  if (engine::Time::time() > lastCrimeTime + PolliceAttentionTime && GetPlayerRelationsValue(Faction::Police) < 0) {
    ChangePlayerRelations(Faction::Police, PoliceRelationWarmingValue);
    ChangeFriendlyFactionsRelation(Faction::Police, PoliceRelationWarmingValue);
  }
}

void FactionsManager::Awake() {
  SceneSingleton::Awake();
  core::Seam<contracts::IFactionsManager>::Connect(this);
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { Warming(); }, 1.0f);
  LoadPlayerRelations();
  // Has to follow the load, since it overrides the saved standing with the police and their
  // friends: each scene starts with them neutral.
  ResetPoliceRelations();
}

void FactionsManager::FixedUpdate() {
  // The timer advances here, and the timer is what calls Warming.
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void FactionsManager::OnDestroy() {
  // Disconnects first, so nobody can reach this object through the seam while the base class takes
  // it down.
  core::Seam<contracts::IFactionsManager>::Disconnect(this);
  SceneSingleton::OnDestroy();
}

void FactionsManager::Bind() {
  engine::RegisterType<FactionsManager>("FactionsManager")
      .Field("m_RelationManager", &FactionsManager::m_RelationManager)
      .Field("m_RelationChangeEvent", &FactionsManager::m_RelationChangeEvent);
}
