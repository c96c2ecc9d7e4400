#pragma once
// The designer's list of statistic pictures and names (a data asset).
#include "character/stat_icon.h"
#include "core/base_list_scriptable.h"

class StatIconList : public BaseListScriptable<StatIcon> {
 public:
  // The first entry of that statistic, or an empty record.
  StatIcon GetDefinition(StatsList stat) const {
    for (const StatIcon& i : m_Details)
      if (i.statType == stat) return i;
    return StatIcon{};
  }
};
