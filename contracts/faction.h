/*
 * Numbers the sides an entity can belong to and gives each a text name.
 */
#pragma once
// The side of every hit entity.
#include "engine/base/enum_names.h"

// NoneFaction is the default of a HitEntity. DriverStatus compares a hit's owner with Player to
// report attacks on people.
enum class Faction {
  NoneFaction = 0,
  Player = 1,
  Civilian = 2,
  Gang = 3,
  Police = 4,
  Military = 5,
  Rednecks = 6,
  Mafia = 7,
  Yakuza = 8,
  Transformer = 9,
  BossMafia = 10,
};
ENUM_NAMES(Faction, "Faction",
           {Faction::NoneFaction, "NoneFaction"},
           {Faction::Player, "Player"},
           {Faction::Civilian, "Civilian"},
           {Faction::Gang, "Gang"},
           {Faction::Police, "Police"},
           {Faction::Military, "Military"},
           {Faction::Rednecks, "Rednecks"},
           {Faction::Mafia, "Mafia"},
           {Faction::Yakuza, "Yakuza"},
           {Faction::Transformer, "Transformer"},
           {Faction::BossMafia, "BossMafia"})
