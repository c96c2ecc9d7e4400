#pragma once
// The player's standing with the factions in the profile (the progress reset's part of it so far).
class FactionsManager {
 public:
  static constexpr const char* PlayerRelationsFactions = "PlayerRelationsFactions";
  static constexpr const char* PlayerRelationsValues = "PlayerRelationsValues";
  // Deletes both saved relation arrays.
  static void ClearPlayerRelations();
};
