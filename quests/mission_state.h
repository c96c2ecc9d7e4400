/*
 * Numbers the mission states from Inactive at 0 to End at 5 and pairs each with a text name
 * spelled like its enumerator.
 */
#pragma once
// States of a mission.
#include "engine/base/enum_names.h"

enum class MissionState {
  Inactive = 0,
  TimedTransition = 1,
  StartUp = 2,
  Preplay = 3,
  Playing = 4,
  End = 5,
};
ENUM_NAMES(MissionState, "MissionState",
           {MissionState::Inactive, "Inactive"},
           {MissionState::TimedTransition, "TimedTransition"},
           {MissionState::StartUp, "StartUp"},
           {MissionState::Preplay, "Preplay"},
           {MissionState::Playing, "Playing"},
           {MissionState::End, "End"})
