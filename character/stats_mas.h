#pragma once
// One upgradable statistic's table: its value at 0, 1, 2 ... spent points.
#include <string>
#include <vector>

#include "contracts/stats_list.h"

class StatsMas {
 public:
  static void Bind();

  std::string name;
  StatsList stat = StatsList::none;
  std::vector<float> values = std::vector<float>(6, 0.0f);
  int SpentPoints = 0;
  float bonusvalue = 0;

  // values[SpentPoints] + bonusvalue; spent points outside the table read its nearest end.
  float ActualValue() const;
};
