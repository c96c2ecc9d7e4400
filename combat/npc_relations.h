#pragma once
// How two NPC factions treat each other (in both directions).
#include "combat/faction.h"
#include "combat/relations.h"

class NpcRelations {
 public:
  static void Bind();
  Faction FirstFaction = Faction::NoneFaction;
  Faction SecondFaction = Faction::NoneFaction;
  Relations TheirRelations = Relations::Neutral;
};
