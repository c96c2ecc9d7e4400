#pragma once
// The settings that survive a progress reset; each member's name is its profile name.
#include "engine/base/enum_names.h"

enum class SystemSettingsList {
  QualityLevel = 0,
  FarClipPlane = 1,
  SoundVolume = 2,
  MusicVolume = 3,
  PerformanceDetected = 4,
};
ENUM_NAMES(SystemSettingsList, "SystemSettingsList",
           {SystemSettingsList::QualityLevel, "QualityLevel"},
           {SystemSettingsList::FarClipPlane, "FarClipPlane"},
           {SystemSettingsList::SoundVolume, "SoundVolume"},
           {SystemSettingsList::MusicVolume, "MusicVolume"},
           {SystemSettingsList::PerformanceDetected, "PerformanceDetected"})
