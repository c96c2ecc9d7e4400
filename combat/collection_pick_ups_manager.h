#pragma once
// Owns the collectibles: which respawn points' elements were found (saved as "Collections" at
// each find, together with its money), the counts per collection, the report after each find and
// the completion rewards. Found elements are kept by the point's identity (its path under the
// container, "CollectionsIds"), so adding or removing points keeps what was found.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "combat/collection_types.h"
#include "core/props/object_respawner.h"
#include "core/scene_singleton.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

class CollectionPickUpsManager : public core::SceneSingleton<CollectionPickUpsManager> {
 public:
  static void Bind();
  static constexpr const char* CollectionsKey = "Collections";
  static constexpr const char* CollectionsIdsKey = "CollectionsIds";

  using RewardAction = std::function<void()>;
  class Reward {
   public:
    Reward(CollectionTypes type, int countForStart, RewardAction actionForRewardDelegate)
        : collectionType(type), count(countForStart), Action(std::move(actionForRewardDelegate)) {}
    CollectionTypes collectionType;
    int count;
    RewardAction Action;
  };

  static CollectionPickUpsManager* Instance() { return Find(); }

  bool restart = false;
  engine::Handle<engine::Transform> collectionsContainer;
  std::vector<engine::Handle<ObjectRespawner>> collectionRespauners;
  std::vector<bool> collectinBools;
  std::map<const engine::GameObject*, engine::Handle<ObjectRespawner>> pickUpRespawnerDict;
  std::map<const ObjectRespawner*, engine::Handle<engine::GameObject>> respawnerPickUpDict;
  std::map<CollectionTypes, int> totalAmmount;
  std::map<CollectionTypes, int> countAmmount;
  std::function<void()> OnManagerInitAction;
  std::function<void(CollectionTypes)> OnElementTakenEvent;
  bool initialized = false;
  std::vector<Reward> RewardList;

  void OnPickupCreate(ObjectRespawner* respawner, engine::GameObject* pickupObject);
  // A found element: flagged and saved, counted, reported, rewards. An object that is no
  // collection point's live pickup changes nothing.
  void ElementWasTaken(engine::GameObject* pickupObject);
  void SaveCollections();
  void LoadCollections();
  void ResetCollections();
  void RefreshAmmount();
  void AddRevard();
  // The identity of each element: its point's path under the container.
  const std::vector<std::string>& ElementIds() const { return ids_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void Initialize();
  std::vector<std::string> ids_;
};
