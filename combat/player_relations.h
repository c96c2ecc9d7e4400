#pragma once
// The player's standing with one faction: a number classified by two thresholds.
#include "contracts/faction.h"
#include "contracts/relations.h"

class PlayerRelations {
 public:
  static void Bind();
  static constexpr float HostileRelationsTreshold = -10;
  static constexpr float FriendlyRelationsTreshold = 10;
  // One wanted star per this many points of negative police standing.
  static constexpr float OneStarWeight = 2;

  Faction NpcFaction = Faction::NoneFaction;
  float RelationValue = 0;

  Relations CurrentRelations() const {
    if (RelationValue <= HostileRelationsTreshold) return Relations::Hostile;
    if (RelationValue >= FriendlyRelationsTreshold) return Relations::Friendly;
    return Relations::Neutral;
  }
  void CurrentRelations(Relations r) {
    switch (r) {
      case Relations::Friendly: RelationValue = FriendlyRelationsTreshold; break;
      case Relations::Neutral: RelationValue = 0; break;
      case Relations::Hostile: RelationValue = HostileRelationsTreshold; break;
    }
  }
  void ChangeRelationValue(float value) { RelationValue += value; }
};
