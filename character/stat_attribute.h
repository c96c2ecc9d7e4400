#pragma once
// A statistic and a value added to it (worn items' bonuses).
#include "contracts/stats_list.h"

class StatAttribute {
 public:
  StatsList statType = StatsList::none;
  float value = 0;
  StatsList StatType() const { return statType; }
  float GetStatValue() const { return value; }
};
