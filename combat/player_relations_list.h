#pragma once
// A list asset of the player's standings.
#include "combat/player_relations.h"
#include "core/base_list_scriptable.h"

class PlayerRelationsList : public BaseListScriptable<PlayerRelations> {
 public:
  static void Bind();
};
