#pragma once
// How a statistic is shown: its picture and name key, and the range of the bonus items' values.
#include <string>

#include "contracts/stats_list.h"
#include "engine/render/sprite.h"

class StatIcon {
 public:
  engine::Handle<engine::Sprite> icon;
  StatsList statType = StatsList::none;
  std::string statShowName;
  float statMinBonusValue = 0;
  float statMaxBonusValue = 0;
};
