/*
 * Tracks which collectible points have been found, stores that progress in the profile and reports
 * each find. Initialize lists the points, loads their flags, removes pickups already found and
 * then builds the totals and rewards. The points, their ids and their flags are parallel lists, so
 * one index must mean the same point in all three. When a pickup is taken, the object is traced
 * back to its point, the flag is saved, the counts are rebuilt, and the message, the listeners and
 * a completed collection's reward follow.
 */
#include <algorithm>
#include <map>

#include "combat/collection_pick_ups_manager.h"
#include "combat/collection_pickup.h"
#include "core/game_manager.h"
#include "core/pool_manager.h"
#include "core/profile/base_profile.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "engine/serialization/type_registry.h"
#include "contracts/i_event.h"
#include "contracts/i_game_event_manager.h"
#include "contracts/i_in_game_log_manager.h"

namespace {
CollectionPickup* CollectibleOf(const ObjectRespawner* r) {
  // The collection is read from the point's prefab, so a point counts even while it has no live
  // pickup.
  engine::GameObject* tpl = r ? r->ObjectPrefab.get() : nullptr;
  return tpl ? tpl->GetComponent<CollectionPickup>() : nullptr;
}
}  // namespace

void CollectionPickUpsManager::Awake() {
  SceneSingleton::Awake();
  Initialize();
}

void CollectionPickUpsManager::OnDestroy() { SceneSingleton::OnDestroy(); }

void CollectionPickUpsManager::Initialize() {
  if (initialized) return;
  initialized = true;
  collectionRespauners.clear();
  ids_.clear();
  if (engine::Transform* container = collectionsContainer.get()) {
    std::map<std::string, int> seen;
    for (ObjectRespawner* r : container->GetComponentsInChildren<ObjectRespawner>(false)) {
      std::string id = r->gameObject()->name();
      // Builds the path from the point up to the container, leaving out the container's own name.
      for (engine::Transform* t = r->transform()->parent(); t && t != container; t = t->parent())
        id = t->gameObject()->name() + "/" + id;
      // Equal paths are told apart by order: two points at "Park/Coin" become "Park/Coin" and
      // "Park/Coin#1". Reordering such twins therefore swaps their identities.
      const int n = seen[id]++;
      if (n > 0) id += "#" + std::to_string(n);
      collectionRespauners.emplace_back(r);
      ids_.push_back(id);
    }
  }
  // Must come before loading, so that a restart reads back the cleared flags.
  if (restart) ResetCollections();
  // Sized before loading because LoadCollections writes by index, and stores these cleared flags
  // when the profile has none.
  collectinBools.assign(collectionRespauners.size(), false);
  LoadCollections();
  for (size_t i = 0; i < collectionRespauners.size(); ++i) {
    ObjectRespawner* r = collectionRespauners[i].get();
    if (!r) continue;
    r->SetCollectionRespawner();
    r->SetIsTaken(collectinBools[i]);
    // A point that spawned before the manager woke.
    if (engine::GameObject* live = r->ControlledObject()) OnPickupCreate(r, live);
    // From here on only found points are handled: a pickup still live there is taken out of the
    // scene.
    if (!collectinBools[i]) continue;
    auto it = respawnerPickUpDict.find(r);
    if (it == respawnerPickUpDict.end() || !it->second) continue;
    engine::GameObject* live = it->second.get();
    if (PoolManager* pool = PoolManager::instance()) pool->ReturnToPool(live);
    // Switched off here as well, so it disappears even when there is no pool.
    live->SetActive(false);
  }
  // Totals come first, because AddRevard copies them into the rewards as the counts to reach.
  RefreshAmmount();
  AddRevard();
  if (OnManagerInitAction) OnManagerInitAction();
}

void CollectionPickUpsManager::OnPickupCreate(ObjectRespawner* respawner, engine::GameObject* pickupObject) {
  if (!pickupObject) return;
  // Drops the point's earlier pickup, so an old object that gets reused elsewhere no longer leads
  // back to this point.
  std::erase_if(pickUpRespawnerDict, [respawner](const auto& e) { return e.second.get() == respawner; });
  pickUpRespawnerDict[pickupObject] = respawner;
  respawnerPickUpDict[respawner] = pickupObject;
}

void CollectionPickUpsManager::SaveCollections() {
  BaseProfile::StoreArray(collectinBools, CollectionsKey);
  BaseProfile::StoreArray(ids_, CollectionsIdsKey);
}

void CollectionPickUpsManager::ResetCollections() {
  const std::vector<bool> none(collectionRespauners.size(), false);
  BaseProfile::StoreArray(none, CollectionsKey);
  BaseProfile::StoreArray(ids_, CollectionsIdsKey);
}

void CollectionPickUpsManager::LoadCollections() {
  const std::optional<std::vector<bool>> stored = BaseProfile::ResolveArray<bool>(CollectionsKey);
  if (!stored) {
    SaveCollections();
    return;
  }
  const std::optional<std::vector<std::string>> storedIds = BaseProfile::ResolveArray<std::string>(CollectionsIdsKey);
  // Ids are used only when there is exactly one per flag; otherwise they cannot be paired up.
  if (storedIds && storedIds->size() == stored->size()) {
    // Found elements follow their point, wherever it now stands in the list.
    std::map<std::string, bool> found;
    for (size_t i = 0; i < stored->size(); ++i)
      if ((*stored)[i]) found[(*storedIds)[i]] = true;
    // With A found and B not, a new list of C, A loads as false, true: A keeps its find and C
    // starts unfound.
    for (size_t i = 0; i < ids_.size(); ++i) collectinBools[i] = found.count(ids_[i]) > 0;
  } else {
    // Flags saved without identities are taken by position.
    if (stored->size() != collectinBools.size())
      engine::Log::Warning("CollectionPickUpsManager: " + std::to_string(stored->size()) +
                           " saved collection flags without point names for " +
                           std::to_string(collectinBools.size()) + " points; read by position");
    // The shorter length bounds the loop, so surplus flags are dropped and surplus points stay
    // unfound.
    for (size_t i = 0; i < std::min(stored->size(), collectinBools.size()); ++i) collectinBools[i] = (*stored)[i];
  }
  // Rewrites the profile in the current order when ids were absent or the points have changed.
  if (!storedIds || *storedIds != ids_) SaveCollections();
}

void CollectionPickUpsManager::RefreshAmmount() {
  // Counts restart from zero on each call, so repeated refreshes do not add up.
  for (CollectionTypes t : engine::EnumValues<CollectionTypes>()) {
    totalAmmount[t] = 0;
    countAmmount[t] = 0;
  }
  for (size_t i = 0; i < collectionRespauners.size(); ++i) {
    ObjectRespawner* r = collectionRespauners[i].get();
    if (!r) continue;
    if (collectinBools[i]) r->SetIsTaken(true);
    if (CollectionPickup* c = CollectibleOf(r)) {
      ++totalAmmount[c->CollectionType];
      if (collectinBools[i]) ++countAmmount[c->CollectionType];
    }
  }
}

void CollectionPickUpsManager::AddRevard() {
  auto raise = [](CollectionTypes t) {
    // The type is captured by value because the action is stored and runs long after the loop
    // variable is gone.
    return [t] {
      if (t == CollectionTypes::Tolvane && GameManager::ShowDebugs) engine::Log::Info("You Have Collected All Tolvane.");
      if (IEvent* events = core::Seam<contracts::IGameEventManager>::Get().Event())
        events->PickUpCollectionEvent(std::string(engine::EnumName(t)));
    };
  };
  for (CollectionTypes t : {CollectionTypes::Velmora, CollectionTypes::Tolvane, CollectionTypes::Skarbon})
    RewardList.emplace_back(t, totalAmmount[t], raise(t));
}

void CollectionPickUpsManager::ElementWasTaken(engine::GameObject* pickupObject) {
  auto found = pickUpRespawnerDict.find(pickupObject);
  // A pickup of an ordinary respawn point is no element of a collection.
  if (found == pickUpRespawnerDict.end() || !found->second) return;
  ObjectRespawner* r = found->second.get();
  for (size_t i = 0; i < collectionRespauners.size(); ++i)
    if (collectionRespauners[i].get() == r) {
      collectinBools[i] = true;
      // Saved before the report and rewards, so the find is already stored when listeners run.
      SaveCollections();
      break;
    }
  // Must run before the message and the reward check, which both read the new count.
  RefreshAmmount();
  CollectionPickup* c = CollectibleOf(r);
  if (!c) return;
  const CollectionTypes type = c->CollectionType;
  const std::string name = c->m_ShowedName.empty() ? std::string(engine::EnumName(type)) : c->m_ShowedName;
  if (auto* log = core::Seam<contracts::IInGameLogManager>::Find())
    log->RegisterNewMessage(MessageType::Collect, "You have collected " + std::to_string(countAmmount[type]) + " / " +
                                                      std::to_string(totalAmmount[type]) + " of " + name);
  if (OnElementTakenEvent) OnElementTakenEvent(type);
  // The reward needs an exact match: with three points in a collection, counts 1 and 2 pass by and
  // 3 runs it.
  for (const Reward& reward : RewardList)
    if (reward.collectionType == type && reward.count == countAmmount[type] && reward.Action) reward.Action();
}

void CollectionPickUpsManager::Bind() {
  engine::RegisterType<CollectionPickUpsManager>("CollectionPickUpsManager")
      .Field("restart", &CollectionPickUpsManager::restart)
      .Field("collectionsContainer", &CollectionPickUpsManager::collectionsContainer);
}
