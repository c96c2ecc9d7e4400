/*
 * Numbers the kinds of help offer and gives each a text name, with None as the zero value.
 */
#pragma once
// Kinds of rewarded help offers.
#include "engine/base/enum_names.h"

// Money and FreeMoney are separate kinds with their own numbers, 5 and 7, so a check for one does
// not match the other.
enum class HelpfullAdsType {
  None = 0,
  Heal = 1,
  Time = 2,
  Stamina = 3,
  VehicleRepair = 4,
  Money = 5,
  Ammo = 6,
  FreeMoney = 7,
  FreeGems = 8,
  Ressurect = 9,
};
ENUM_NAMES(HelpfullAdsType, "HelpfullAdsType",
           {HelpfullAdsType::None, "None"},
           {HelpfullAdsType::Heal, "Heal"},
           {HelpfullAdsType::Time, "Time"},
           {HelpfullAdsType::Stamina, "Stamina"},
           {HelpfullAdsType::VehicleRepair, "VehicleRepair"},
           {HelpfullAdsType::Money, "Money"},
           {HelpfullAdsType::Ammo, "Ammo"},
           {HelpfullAdsType::FreeMoney, "FreeMoney"},
           {HelpfullAdsType::FreeGems, "FreeGems"},
           {HelpfullAdsType::Ressurect, "Ressurect"})
