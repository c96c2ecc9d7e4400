#pragma once
// The screen the game draws to: size in pixels and pixel density. Headless it is whatever was set
// (1920 x 1080 at 96 dpi by default).
namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  // Dots per inch; 0 when unknown.
  static float dpi();
  static void SetResolution(int width, int height);
  static void set_dpi(float dpi);
};

}  // namespace engine
