/*
 * Five named moments with fixed numbers, used as the type of a trigger and as the key under which
 * the controller finds it, plus the table that pairs each value with its text name.
 */
#pragma once
// The moments at which the player's actions run.
#include "engine/base/enum_names.h"

enum class PlayerActionTriggerTypes {
  Default = 0,
  OnVehicleEnterStart = 1,
  OnVehicleEnterEnd = 2,
  OnVehicleExitStart = 3,
  OnVehicleExitEnd = 4,
};
ENUM_NAMES(PlayerActionTriggerTypes, "PlayerActionTriggerTypes", {PlayerActionTriggerTypes::Default, "Default"},
           {PlayerActionTriggerTypes::OnVehicleEnterStart, "OnVehicleEnterStart"},
           {PlayerActionTriggerTypes::OnVehicleEnterEnd, "OnVehicleEnterEnd"},
           {PlayerActionTriggerTypes::OnVehicleExitStart, "OnVehicleExitStart"},
           {PlayerActionTriggerTypes::OnVehicleExitEnd, "OnVehicleExitEnd"})
