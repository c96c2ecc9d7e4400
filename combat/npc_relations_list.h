#pragma once
// A list asset of NPC faction pairs.
#include "combat/npc_relations.h"
#include "core/base_list_scriptable.h"

class NpcRelationsList : public BaseListScriptable<NpcRelations> {
 public:
  static void Bind();
};
