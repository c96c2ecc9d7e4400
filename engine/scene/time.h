#pragma once
#include <cstdint>

namespace engine {

// Time values of the current frame. Inside a fixed-update hook deltaTime reads the fixed step
// and time reads the fixed-step clock.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void set_fixedDeltaTime(float step);
  static float fixedUnscaledDeltaTime();
  static float time();  // scaled game time
  static float fixedTime();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static float timeSinceLevelLoad();
  static int frameCount();
  static float timeScale();
  static void set_timeScale(float s);
  // Longest frame the game clock advances by (extra time is dropped); caps fixed steps per frame.
  static float maximumDeltaTime();
  static void set_maximumDeltaTime(float s);
  static bool inFixedTimeStep();
  static float smoothDeltaTime();
};

}  // namespace engine
