#include "engine/render/screen.h"

#include <algorithm>

namespace engine {
namespace {
struct ScreenState {
  int width = 1920, height = 1080;
  float dpi = 96.0f;
};
ScreenState& S() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
void Screen::SetResolution(int width, int height) {
  S().width = std::max(1, width);
  S().height = std::max(1, height);
}
void Screen::set_dpi(float dpi) { S().dpi = dpi > 0.0f ? dpi : 0.0f; }

}  // namespace engine
