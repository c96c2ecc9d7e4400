#pragma once
// The scene's entry to factions: relations between factions, the player's standing and how
// crimes, attacks and time change it; the standing is saved in the profile.
#include <memory>
#include <vector>

#include "combat/relation_manager.h"
#include "contracts/faction.h"
#include "contracts/i_factions_manager.h"
#include "contracts/relations.h"
#include "core/scene_singleton.h"
#include "core/slow_update_proc.h"
#include "engine/scene/component.h"

class HitEntity;
class GameEvent;

class FactionsManager : public core::SceneSingleton<FactionsManager>, public contracts::IFactionsManager {
 public:
  static void Bind();
  static constexpr float PolliceAttentionTime = 20;
  static constexpr float PoliceRelationWarmingValue = 0.5f;
  static constexpr const char* PlayerRelationsFactionsArrayName = "PlayerRelationsFactions";
  static constexpr const char* PlayerRelationsValuesArrayName = "PlayerRelationsValues";
  static constexpr const char* PlayerRelationsFactions = PlayerRelationsFactionsArrayName;
  static constexpr const char* PlayerRelationsValues = PlayerRelationsValuesArrayName;

  engine::Handle<RelationManager> m_RelationManager;
  engine::Handle<GameEvent> m_RelationChangeEvent;

  FactionsManager() = default;
  FactionsManager(const FactionsManager& o)
      : SceneSingleton(o), contracts::IFactionsManager(), m_RelationManager(o.m_RelationManager), m_RelationChangeEvent(o.m_RelationChangeEvent) {}

  // Throws "FactionsManager is not initialized" when there is none.
  static FactionsManager& Instance();
  static FactionsManager* instance() { return Find(); }

  // How the first faction treats the second. Without a manager in the scene: the same faction
  // is Friendly and everything else Neutral.
  static Relations GetRelations(Faction entityFaction, Faction targetFaction);
  Relations GetPlayerRelations(Faction faction);
  float GetPlayerRelationsValue(Faction faction);
  float GetPlayerRelationNormalized(Faction faction) { return GetPlayerRelationsValue(faction) / 10; }
  Relations GetNPCRelations(Faction first, Faction second);
  void ChangePlayerRelations(Faction faction, float value);
  void ChangePlayerRelations(Faction faction, Relations relations) override;
  void SetDefaultPlayerRelations(Faction faction);
  void ChangeFriendlyFactionsRelation(Faction rootFaction, float amount);
  void ChangeFriendlyFactionsRelation(Faction rootFaction, Relations newRelations) override;
  void CommitedACrime();
  void PlayerAttackHuman(HitEntity* victim) override;
  void ResetPoliceRelations();
  void SavePlayerRelations();
  void LoadPlayerRelations();
  // Deletes both saved relation arrays.
  static void ClearPlayerRelations();
  void RelationChanged();

  float LastCrimeTime() const { return lastCrimeTime; }
  int CountedVictims() const { return static_cast<int>(victimsList.size()); }

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void Warming();
  RelationManager& Relations_();

  std::vector<engine::Handle<HitEntity>> victimsList;
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  float lastCrimeTime = 0;
  std::unique_ptr<RelationManager> ownRelations_;  // used when no asset is set
};
