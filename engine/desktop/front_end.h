#pragma once
// The desktop front end: an SDL window with an OpenGL 3.3 core context that shows the current
// world (cameras, renderers, particles, UI canvases, then the debug GUI), plays its sound on the
// audio device and feeds keyboard, mouse and touch into the engine's input. The screen size the
// game reads follows the window; a game that sets a smaller resolution is drawn at that size and
// scaled up to the window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/desktop/debug_gui.h"
#include "engine/desktop/input_bridge.h"
#include "engine/desktop/renderer.h"

struct SDL_Window;

namespace engine::desktop {

struct DesktopOptions {
  std::string title = "CityHero";
  int width = 1280;
  int height = 720;
  bool audio = true;   // open the audio device (silent headless audio when it does not open)
  bool hidden = false; // no window on the screen (offscreen drawing, benchmarks)
};

class DesktopFrontEnd {
 public:
  // A display to open a window on: $DISPLAY or $WAYLAND_DISPLAY is set, or SDL's video starts
  // with the driver named in $SDL_VIDEODRIVER.
  static bool DisplayAvailable();

  DesktopFrontEnd() = default;
  DesktopFrontEnd(const DesktopFrontEnd&) = delete;
  DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;
  ~DesktopFrontEnd();

  // Opens the window and attaches to the current world. False with the reason.
  bool Open(const DesktopOptions& options, std::string* error);
  void Close();
  bool isOpen() const { return window_ != nullptr; }
  // Puts the audio device, the debug GUI and the drawing into the current world (done by Open;
  // again after the world was replaced). From then on every World::Step draws a frame.
  void Attach();

  // Reads the window's pending events into the engine's input; false once it was asked to close.
  bool PollEvents();
  // Draws the current world's state (World::Step calls it after the late-update hooks, while the
  // UI's draw record is current).
  void Render(float deltaTime);
  // Shows the drawn frame in the window.
  void Present();
  // The last drawn frame in screen pixels, top row first, RGBA with opaque alpha.
  bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);
  bool SaveScreenshot(const std::string& path);
  // Waits until the next frame is due at Screen::targetFrameRate (60 when unset), unless
  // vertical sync paces the frames.
  void PaceFrame();

  SDL_Window* window() const { return window_; }
  SceneRenderer& renderer() { return renderer_; }
  InputBridge& input() { return input_; }
  bool audioOpen() const { return audioOpen_; }
  // Milliseconds the last Render took, with the GL work finished when `finish` was asked.
  double lastRenderMs() const { return lastRenderMs_; }
  bool finishEachFrame = false;

 private:
  void OnWindowSize();
  void ApplyCursor();
  void EnsureTarget(int w, int h);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  SceneRenderer renderer_;
  ImGuiDebugGui gui_;
  InputBridge input_;
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int fboW_ = 0, fboH_ = 0;
  int windowW_ = 0, windowH_ = 0;
  int appliedW_ = 0, appliedH_ = 0;  // the screen size last set from the window
  int swapInterval_ = -1;
  bool audioWanted_ = true, audioOpen_ = false;
  bool sdlStarted_ = false;
  uint64_t nextFrame_ = 0;
  double lastRenderMs_ = 0;
};

}  // namespace engine::desktop
