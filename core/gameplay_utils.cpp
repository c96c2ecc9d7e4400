/*
 * Stops and restarts the game through the time scale, muting game sound alongside, and builds
 * screenshot paths. _currentTimeScale carries the speed from PauseGame to ResumeGame, so slow
 * motion at 0.5 comes back as 0.5.
 */
#include "core/gameplay_utils.h"

#include <ctime>

#include "core/seams.h"
#include "engine/base/log.h"
#include "engine/platform/platform.h"
#include "engine/render/screen.h"
#include "engine/scene/time.h"

void GameplayUtils::PauseGame() {
  // On a second pause the scale is already 0 and the saved one is kept; otherwise ResumeGame would
  // restore 0 and time would stay stopped.
  if (engine::Time::timeScale() > 0.0f) _currentTimeScale = engine::Time::timeScale();
  engine::Time::set_timeScale(0.0f);
  core::Seam<core::IGameSound>::Get().GameSoundMuted(true);
}

// Pauses are not counted: one call ends however many came before.
void GameplayUtils::ResumeGame() {
  core::Seam<core::IGameSound>::Get().GameSoundMuted(false);
  engine::Time::set_timeScale(_currentTimeScale);
}

bool GameplayUtils::OnPause() { return engine::Time::timeScale() == 0.0f; }

std::string GameplayUtils::PerformScreenshot(int superSize) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  // "yyMMdd-hhmmss": the hour on the 12-hour clock.
  std::strftime(stamp, sizeof stamp, "%y%m%d-%I%M%S", &local);
  // With superSize 2 on a 1920 by 1080 screen the file name begins with screen-3840x2160-.
  std::string path = engine::Platform::PersistentDataPath().string() + "/screen-" +
                     std::to_string(engine::Screen::width() * superSize) + "x" +
                     std::to_string(engine::Screen::height() * superSize) + "-" + stamp + ".png";
  // There is no screen capture to write the image with; saying "saved" would be untrue.
  engine::Log::Warning("Screenshot not saved, no screen capture in this build: " + path);
  return path;
}
