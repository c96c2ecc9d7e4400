/*
 * Lists the player's values and pairs each one with its text through ENUM_NAMES.
 */
#pragma once
// The player's values; the names are part of the saved keys.
#include "engine/base/enum_names.h"

// The numbers are written out, so a new value can be added at the end without shifting the
// existing ones.
enum class PlayerInfoType {
  Money = 0,
  Gems = 1,
  Skill = 2,
  Experience = 3,
  LvL = 4,
  VipLvL = 5,
  UpgradePoints = 6,
  AllReceivedGems = 7,
  TotalReceivedMoney = 8,
  TotalSpentMoney = 9,
  TotalTimeInGame = 10,
  TotalSpentGems = 11,
  TotalExchangedGems = 12,
  TotalTimeOnGameScene = 13,
  TotalTimeOnMenuScene = 14,
  TotalTimeOnShopScene = 15,
};
// Each enumerator has a row here, and a new one needs its own. Changing a text changes the saved
// key built from it, so a value stored under the old text would no longer be found under the new
// one.
ENUM_NAMES(PlayerInfoType, "PlayerInfoType",
           {PlayerInfoType::Money, "Money"},
           {PlayerInfoType::Gems, "Gems"},
           {PlayerInfoType::Skill, "Skill"},
           {PlayerInfoType::Experience, "Experience"},
           {PlayerInfoType::LvL, "LvL"},
           {PlayerInfoType::VipLvL, "VipLvL"},
           {PlayerInfoType::UpgradePoints, "UpgradePoints"},
           {PlayerInfoType::AllReceivedGems, "AllReceivedGems"},
           {PlayerInfoType::TotalReceivedMoney, "TotalReceivedMoney"},
           {PlayerInfoType::TotalSpentMoney, "TotalSpentMoney"},
           {PlayerInfoType::TotalTimeInGame, "TotalTimeInGame"},
           {PlayerInfoType::TotalSpentGems, "TotalSpentGems"},
           {PlayerInfoType::TotalExchangedGems, "TotalExchangedGems"},
           {PlayerInfoType::TotalTimeOnGameScene, "TotalTimeOnGameScene"},
           {PlayerInfoType::TotalTimeOnMenuScene, "TotalTimeOnMenuScene"},
           {PlayerInfoType::TotalTimeOnShopScene, "TotalTimeOnShopScene"})
