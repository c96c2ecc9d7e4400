#pragma once
// Pause and resume (time scale 0 with game sound muted) and the development screenshot key.
#include <string>

class GameplayUtils {
 public:
  // The time scale to restore on resume.
  static inline float _currentTimeScale = 1.0f;

  // Remembers the time scale when it is above 0, stops time and mutes game sound.
  static void PauseGame();
  // Unmutes game sound and restores the remembered time scale.
  static void ResumeGame();
  // True when the time scale is exactly 0.
  static bool OnPause();

  // The path a screenshot of superSize times the screen would be saved to. No image can be
  // written yet: a warning names the path. Returns the path.
  static std::string PerformScreenshot(int superSize = 0);
};
