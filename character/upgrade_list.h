#pragma once
// The designer's list of upgradable statistics (a data asset document).
#include "character/stats_mas.h"
#include "core/base_list_scriptable.h"

class UpgradeList : public BaseListScriptable<StatsMas> {
 public:
  static void Bind();

  // The first entry of that statistic, or none.
  StatsMas* GetStatMas(StatsList stat);
  const StatsMas* GetStatMas(StatsList stat) const;
  void ResetBonusValues();
};
