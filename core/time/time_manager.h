#pragma once
// Time measured on the device clock: cooldowns in file-time ticks, new days, the first game.
#include <cstdint>

#include "engine/time/date_time.h"

class TimeManager {
 public:
  static constexpr const char* DateOfTheFirstGameKey = "RetentionDateOfTheFirstGame";

  static bool OnCoolDown(int64_t cdStartTime, int64_t cooldownSeconds);
  static int32_t RemainingCooldawn(int64_t cdStartTime, int64_t cooldownSeconds);
  static bool AnotherDay(int64_t cdStartTime);
  static engine::DateTime GetDateOfTheFirstGame();
  static void SaveDateOfTheFirstGame(engine::DateTime date);
  static engine::DateTime LoadDateOfTheFirstGame();
  static int32_t GetHoursFromFirstGame();
  // Forgets the cached first-game date (tests, profile reset).
  static void ResetCache();

  static bool dateTimeOfTheFirstGameLoaded;
  static engine::DateTime dateTimeOfTheFirstGame;
};
