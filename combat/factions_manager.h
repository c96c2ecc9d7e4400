#pragma once
// The player's standing with the factions in the profile (the progress reset's part of it so far).
#include "combat/faction.h"
#include "combat/relations.h"

class FactionsManager {
 public:
  static constexpr const char* PlayerRelationsFactions = "PlayerRelationsFactions";
  static constexpr const char* PlayerRelationsValues = "PlayerRelationsValues";
  // Deletes both saved relation arrays.
  static void ClearPlayerRelations();
  // How the first faction treats the second. Until the relation table is loaded: members of one
  // faction are friends, everyone else neutral.
  static Relations GetRelations(Faction first, Faction second);
};
