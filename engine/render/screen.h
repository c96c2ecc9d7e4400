#pragma once
// The screen the game draws to: size in pixels, pixel density, the display's own resolution,
// full-screen and orientation, the sleep timeout and the target frame rate. Headless it is
// whatever was set (1920 x 1080 at 96 dpi by default).
#include "engine/base/enum_names.h"

namespace engine {

struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;
  bool operator==(const Resolution&) const = default;
};

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };
ENUM_NAMES(ScreenOrientation, "ScreenOrientation", {ScreenOrientation::Portrait, "Portrait"},
           {ScreenOrientation::PortraitUpsideDown, "PortraitUpsideDown"},
           {ScreenOrientation::LandscapeLeft, "LandscapeLeft"}, {ScreenOrientation::LandscapeRight, "LandscapeRight"},
           {ScreenOrientation::AutoRotation, "AutoRotation"});

// Values of Screen::sleepTimeout besides a number of seconds.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

class Screen {
 public:
  static int width();
  static int height();
  // Dots per inch; 0 when unknown.
  static float dpi();
  static void set_dpi(float dpi);
  // The size the game renders at (at least 1 x 1); full screen unless told otherwise.
  static void SetResolution(int width, int height);
  static void SetResolution(int width, int height, bool fullScreen);
  static bool fullScreen();
  static void set_fullScreen(bool on);
  // The display's own resolution (unchanged by SetResolution); set by the platform or a test.
  static Resolution currentResolution();
  static void set_currentResolution(Resolution r);
  static ScreenOrientation orientation();
  static void set_orientation(ScreenOrientation o);
  // Seconds without input before the display dims, or a SleepTimeout value.
  static int sleepTimeout();
  static void set_sleepTimeout(int t);
  // Frames per second the loop aims at; -1 for the platform default.
  static int targetFrameRate();
  static void set_targetFrameRate(int fps);
};

}  // namespace engine
