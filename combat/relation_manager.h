#pragma once
// The relations data: designer defaults and the live lists rebuilt from them at run time.
#include <vector>

#include "combat/npc_relations_list.h"
#include "combat/player_relations_list.h"
#include "engine/content/assets.h"
#include "engine/scene/object.h"

class RelationManager : public engine::DataAsset {
 public:
  static void Bind();
  engine::Handle<PlayerRelationsList> m_DefaultPlayerRaltions;
  engine::Handle<NpcRelationsList> m_DefaultNPCRelations;
  // The live lists.
  PlayerRelationsList m_PlayerRelationsListVariable;
  NpcRelationsList m_NPCRelationsListVariable;

  RelationManager() = default;
  RelationManager(const RelationManager& o)
      : engine::DataAsset(o), m_DefaultPlayerRaltions(o.m_DefaultPlayerRaltions), m_DefaultNPCRelations(o.m_DefaultNPCRelations) {}

  const std::vector<Faction>& IgnoredFactionToSave() const { return ignoredFactionsToSave; }

  void OnEnable() override;
  void OnDisable() override;

  void LoadDefaultPlayerRelationValues();
  void LoadDefaultNPCRelationValues();
  // The live record, appended with value 0 when missing.
  PlayerRelations& GetPlayerRelations(Faction faction);
  // The default record, or a fresh one with value 0 that is stored nowhere.
  PlayerRelations GetDefaultPlayerRelations(Faction faction) const;
  // The first live pair in either order; a missing pair is appended as Neutral.
  Relations GetNpcRelations(Faction first, Faction second);
  int CountNPCRelations() const { return m_NPCRelationsListVariable.Count(); }
  NpcRelations& GetNPCRelation(int index) { return m_NPCRelationsListVariable.Item(index); }
  int CountPlayerRelations() const { return m_PlayerRelationsListVariable.Count(); }
  PlayerRelations& GetPlayerRelation(int index) { return m_PlayerRelationsListVariable.Item(index); }

  void SavePlayerRelations(std::vector<int>& factions, std::vector<float>& values) const;
  void LoadPlayerRalationVariables(const std::vector<int>* factions, const std::vector<float>* values);

 private:
  bool Ignored(Faction f) const;
  std::vector<Faction> ignoredFactionsToSave{Faction::Police, Faction::Civilian};
};
