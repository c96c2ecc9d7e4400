#pragma once
// How two NPC factions treat each other (in both directions).
#include "contracts/faction.h"
#include "contracts/relations.h"

class NpcRelations {
 public:
  static void Bind();
  Faction FirstFaction = Faction::NoneFaction;
  Faction SecondFaction = Faction::NoneFaction;
  Relations TheirRelations = Relations::Neutral;
};
