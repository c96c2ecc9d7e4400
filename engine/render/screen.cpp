/*
 * Keeps the screen settings in one record shared by the static getters and setters. Setters
 * correct out-of-range sizes, density and frame rate as they store them, so getters hand values
 * back unchecked.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace engine {
namespace {
struct ScreenState {
  int width = 1920, height = 1080;
  float dpi = 96.0f;
  bool fullScreen = true;
  Resolution display{1920, 1080, 60};
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  int sleepTimeout = SleepTimeout::SystemSetting;
  int targetFrameRate = -1;
};
// Built on first use, so other static initialisers can call Screen too.
ScreenState& S() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
// Zero, negative and NaN all fail the comparison and are stored as 0.
void Screen::set_dpi(float dpi) { S().dpi = dpi > 0.0f ? dpi : 0.0f; }

void Screen::SetResolution(int width, int height) { SetResolution(width, height, S().fullScreen); }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  // SetResolution(0, 720) stores 1 x 720, so an aspect ratio worked out from the size never
  // divides by zero.
  S().width = std::max(1, width);
  S().height = std::max(1, height);
  S().fullScreen = fullScreen;
}

bool Screen::fullScreen() { return S().fullScreen; }
void Screen::set_fullScreen(bool on) { S().fullScreen = on; }
Resolution Screen::currentResolution() { return S().display; }
void Screen::set_currentResolution(Resolution r) {
  r.width = std::max(1, r.width);
  r.height = std::max(1, r.height);
  S().display = r;
}
ScreenOrientation Screen::orientation() { return S().orientation; }
void Screen::set_orientation(ScreenOrientation o) { S().orientation = o; }
int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::set_sleepTimeout(int t) { S().sleepTimeout = t; }
int Screen::targetFrameRate() { return S().targetFrameRate; }
// Setting 0 or -30 reads back as -1, leaving one value for the default.
void Screen::set_targetFrameRate(int fps) { S().targetFrameRate = fps > 0 ? fps : -1; }

}  // namespace engine
