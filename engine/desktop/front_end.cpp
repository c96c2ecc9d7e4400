/*
 * Owns the desktop window with its GL context, renderer, debug GUI and sound device, and passes
 * window events on to the engine's input and application callbacks. Open builds these in order and
 * Attach hooks them into the current world, whose draw module then calls Render in the late frame.
 * Render draws cameras, canvases and the debug GUI into an off-screen framebuffer of the game's
 * screen size and blits that to the window; Present shows it. PollEvents and PaceFrame are the
 * main loop's other steps. Close undoes it all, and also cleans up after an Open that failed
 * halfway.
 */
#include "engine/desktop/front_end.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/audio/audio_module.h"
#include "engine/base/log.h"
#include "engine/desktop/gl_api.h"
#include "engine/desktop/png_writer.h"
#include "engine/desktop/sdl_audio_backend.h"
#include "engine/input/input.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace engine::desktop {
namespace {

// Draws the window's frame at its place in the world's frame: after the late-update hooks, the
// UI's layout and the debug GUI's repaint, before end-of-frame destroys and scene loads.
class DesktopDrawModule final : public WorldModule {
 public:
  ModuleOrder order() const override { return ModuleOrder::DesktopDraw; }
  void OnLateFrame() override {
    // Unscaled time keeps the debug GUI running when the game's time is slowed or stopped.
    if (front) front->Render(Time::unscaledDeltaTime());
  }
  // Set by Attach and cleared by Close; while it is null the module draws nothing.
  DesktopFrontEnd* front = nullptr;
};

}  // namespace

// A non-empty variable is enough for true, and no connection is tried, so Open can still fail
// afterwards.
bool DesktopFrontEnd::DisplayAvailable() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(var); v && *v) return true;
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // Without an X or Wayland display SDL is asked only when a video driver was named for it
  // (SDL_VIDEODRIVER=kmsdrm, offscreen, ...): probing every driver costs start-up time.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || !*driver) return false;
  // A trial start. SDL counts subsystem starts, so the quit below takes back only this one.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

DesktopFrontEnd::~DesktopFrontEnd() { Close(); }

bool DesktopFrontEnd::Open(const DesktopOptions& o, std::string* error) {
  if (window_) return true;
  // Close checks each part before releasing it, so this serves a failure at any step below.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    Close();
    return false;
  };
  // Touches are handled as touches, not as a second mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("SDL video: ") + SDL_GetError());
  sdlStarted_ = true;
  // The attributes must be set before the window is created, because its pixel format is chosen
  // then.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // With high DPI allowed, the drawable size in pixels can exceed the window size; OnWindowSize
  // reads both.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                             std::max(1, o.height), flags);
  if (!window_) return fail(std::string("window: ") + SDL_GetError());
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return fail(std::string("OpenGL 3.3 core context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(window_, context_);
  const char* missing = nullptr;
  // Loading needs the context made current above, and all GL work below needs the loaded
  // functions.
  if (!gl::Load(&missing)) return fail(std::string("OpenGL function missing: ") + (missing ? missing : "?"));
  std::string why;
  if (!renderer_.Init(&why)) return fail("shaders: " + why);
  // Comes after the renderer because it takes the font path from the renderer's font library.
  if (!gui_.Init(renderer_.fonts().regularPath(), &why)) return fail("debug GUI: " + why);
  Log::Info(std::string("desktop: OpenGL ") + reinterpret_cast<const char*>(gl::GetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)));

  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
    Screen::set_currentResolution({mode.w, mode.h, mode.refresh_rate > 0 ? mode.refresh_rate : 60});
  float ddpi = 0;
  if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::set_dpi(ddpi);
  // Gives the game's screen and the input mapping their sizes before the first frame.
  OnWindowSize();
  audioWanted_ = o.audio;
  Attach();
  SDL_StartTextInput();
  // The mouse stands in for a finger only where SDL reports no touch device.
  input_.mouseAsTouch = SDL_GetNumTouchDevices() == 0;
  InputSimulator::SetMousePresent(true);
  // Starting point of the deadlines PaceFrame counts in.
  nextFrame_ = SDL_GetPerformanceCounter();
  return true;
}

// The draw module and the sound backend belong to the world that is current at the call, so
// another world needs its own Attach. audioWanted_ keeps the choice made in Open for that.
void DesktopFrontEnd::Attach() {
  GUI::SetBackend(&gui_);
  World::Current().Module<DesktopDrawModule>().front = this;
  audioOpen_ = false;
  if (!audioWanted_) return;
  std::string why;
  if (auto device = SdlAudioBackend::Open(&why)) {
    World::Current().Module<AudioModule>().SetBackend(std::move(device));
    audioOpen_ = true;
  } else {
    // A missing device does not fail Open; the game runs on without sound.
    Log::Warning("desktop: no audio device (" + why + "); sound stays silent");
  }
}

void DesktopFrontEnd::Close() {
  // Goes first, since the GUI must not keep a pointer to gui_ once that is shut down.
  GUI::SetBackend(nullptr);
  // The comparison leaves the module alone when another front end has taken it over.
  if (auto* m = World::Current().FindModule<DesktopDrawModule>(); m && m->front == this) m->front = nullptr;
  if (audioOpen_) {
    // Swaps in the silent backend only if the SDL one is still in place; a backend set by other
    // code is kept.
    if (auto* m = World::Current().FindModule<AudioModule>(); m && dynamic_cast<SdlAudioBackend*>(&m->backend()))
      m->SetBackend(std::make_unique<HeadlessAudioBackend>());
    audioOpen_ = false;
  }
  if (context_) {
    // GL objects can only be deleted while their context is current, so they go before the context
    // does.
    SDL_GL_MakeCurrent(window_, context_);
    gui_.Shutdown();
    renderer_.Release();
    if (fbo_) {
      gl::DeleteFramebuffers(1, &fbo_);
      gl::DeleteTextures(1, &color_);
      gl::DeleteRenderbuffers(1, &depth_);
    }
    // Zeroed names and sizes make EnsureTarget create a fresh framebuffer after a reopening.
    fbo_ = color_ = depth_ = 0;
    fboW_ = fboH_ = 0;
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  // SDL's video stays up until the process ends (a later window reuses it): quitting it unloads
  // the GL driver, whose remaining allocations could then no longer be told apart from ours.
  sdlStarted_ = false;
}

void DesktopFrontEnd::OnWindowSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // At least 1, so a window reported as zero-sized never yields an empty screen.
  windowW_ = std::max(1, w);
  windowH_ = std::max(1, h);
  // The game's screen follows the window unless the game chose a resolution of its own.
  if (appliedW_ == 0 || (Screen::width() == appliedW_ && Screen::height() == appliedH_)) {
    // Reached on the first call, or while the screen still has the size last set here. From
    // 1280x720 a resize to 1600x900 is followed; had the game chosen 640x360, that would stay and
    // Render would scale it.
    Screen::SetResolution(windowW_, windowH_, false);
    appliedW_ = windowW_;
    appliedH_ = windowH_;
  }
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // Mouse events come in window units, not pixels, so the input gets the window size along with
  // the screen size to convert to.
  input_.SetSizes(ww, wh, Screen::width(), Screen::height());
}

// Returns false once a quit or close was asked for, but still empties the queue and leaves the
// window open; closing is up to the caller.
bool DesktopFrontEnd::PollEvents() {
  if (!window_) return false;
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      open = false;
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: OnWindowSize(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Key and button releases go to another window once focus is lost, so held ones are let
          // go here, before the game hears of it.
          input_.ReleaseAll();
          World::Current().SendApplicationFocus(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: World::Current().SendApplicationFocus(true); break;
        case SDL_WINDOWEVENT_MINIMIZED: World::Current().SendApplicationPause(true); break;
        case SDL_WINDOWEVENT_RESTORED: World::Current().SendApplicationPause(false); break;
        case SDL_WINDOWEVENT_CLOSE: open = false; break;
        default: break;
      }
      continue;
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Set again before each event, as the game can change its resolution without a window event.
    input_.SetSizes(ww, wh, Screen::width(), Screen::height());
    input_.Handle(e);
  }
  ApplyCursor();
  return open;
}

// Brings SDL in line with the game's cursor settings, once per poll. Relative mode and visibility
// are compared first and changed only when they differ.
void DesktopFrontEnd::ApplyCursor() {
  bool locked = Cursor::lockState() == CursorLockMode::Locked;
  if (static_cast<bool>(SDL_GetRelativeMouseMode()) != locked) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowGrab(window_, Cursor::lockState() == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
  int show = Cursor::visible() ? SDL_ENABLE : SDL_DISABLE;
  if (SDL_ShowCursor(SDL_QUERY) != show) SDL_ShowCursor(show);
}

// Does nothing while the size is unchanged. On a new size the same GL names get new storage, so
// fbo_ and color_ keep their values.
void DesktopFrontEnd::EnsureTarget(int w, int h) {
  if (fbo_ && fboW_ == w && fboH_ == h) return;
  if (!fbo_) {
    gl::GenFramebuffers(1, &fbo_);
    gl::GenTextures(1, &color_);
    gl::GenRenderbuffers(1, &depth_);
  }
  gl::BindTexture(GL_TEXTURE_2D, color_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The texture has no mipmaps, and GL's default minifying filter would make it incomplete for
  // sampling.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
  // Depth and stencil share this one buffer, attached to both points below.
  gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("desktop: the screen framebuffer is incomplete");
  fboW_ = w;
  fboH_ = h;
}

void DesktopFrontEnd::Render(float deltaTime) {
  if (!window_) return;
  uint64_t t0 = SDL_GetPerformanceCounter();
  SDL_GL_MakeCurrent(window_, context_);
  int vsync = QualitySettings::vSyncCount() > 0 ? 1 : 0;
  // Set only on a change; swapInterval_ also tells PaceFrame whether the swap does the waiting.
  if (vsync != swapInterval_) {
    SDL_GL_SetSwapInterval(vsync);
    swapInterval_ = vsync;
  }
  const int sw = Screen::width(), sh = Screen::height();
  EnsureTarget(sw, sh);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::Viewport(0, 0, sw, sh);
  // glClear obeys the scissor test and the depth mask, so state left from the last frame would
  // limit what is cleared.
  gl::Disable(GL_SCISSOR_TEST);
  gl::ClearColor(0, 0, 0, 1);
  gl::ClearDepth(1.0);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  renderer_.DrawCameras(fbo_, sw, sh);
  renderer_.DrawCanvases(fbo_, sw, sh);
  // The debug GUI paints into whatever is bound, so the target and viewport are set again after
  // the canvases.
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::Viewport(0, 0, sw, sh);
  gui_.Draw(sw, sh, deltaTime, renderer_.cache());
  // Onto the window, scaled when the game renders at another size.
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Fills the whole window without keeping the aspect ratio. Equal sizes copy pixel for pixel,
  // others are filtered.
  gl::BlitFramebuffer(0, 0, sw, sh, 0, 0, windowW_, windowH_, GL_COLOR_BUFFER_BIT,
                      sw == windowW_ && sh == windowH_ ? GL_NEAREST : GL_LINEAR);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  // Waits for the GPU, so the time below includes its work; otherwise it is mainly the time taken
  // to issue the commands.
  if (finishEachFrame) gl::Finish();
  lastRenderMs_ = static_cast<double>(SDL_GetPerformanceCounter() - t0) * 1000.0 /
                  static_cast<double>(SDL_GetPerformanceFrequency());
}

void DesktopFrontEnd::Present() {
  if (window_) SDL_GL_SwapWindow(window_);
}

// Reads the off-screen target, so the size is the game's screen, not the window. False until the
// first Render has created the target.
bool DesktopFrontEnd::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!window_ || !fbo_) return false;
  width = fboW_;
  height = fboH_;
  std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  // Rows without padding, which is what the size of raw assumes.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  rgba.resize(raw.size());
  // GL delivers the bottom row first and the result is top first: at height 720, row 0 lands in
  // row 719.
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy(raw.begin() + static_cast<ptrdiff_t>(y * row), raw.begin() + static_cast<ptrdiff_t>((y + 1) * row),
              rgba.begin() + static_cast<ptrdiff_t>((height - 1 - y) * row));
  // Blending can leave other alpha values in the frame, which would show as transparency in a
  // saved image.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

bool DesktopFrontEnd::SaveScreenshot(const std::string& path) {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  if (!ReadFrame(px, w, h)) {
    Log::Error("desktop: no frame to write to " + path);
    return false;
  }
  return WritePng(path, w, h, px);
}

void DesktopFrontEnd::PaceFrame() {
  // With vsync on, the buffer swap already sets the pace.
  if (swapInterval_ > 0) return;
  int fps = Screen::targetFrameRate() > 0 ? Screen::targetFrameRate() : 60;
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const uint64_t period = freq / static_cast<uint64_t>(fps);
  // The deadline moves by a fixed period, not from now, so a slightly late frame is made up by a
  // shorter wait in the next.
  nextFrame_ += period;
  uint64_t now = SDL_GetPerformanceCounter();
  if (now > nextFrame_ + period) {
    // Far behind (a slow frame or a pause): start counting again from now.
    nextFrame_ = now;
    return;
  }
  while (now < nextFrame_) {
    uint64_t left = nextFrame_ - now;
    uint32_t ms = static_cast<uint32_t>(left * 1000 / freq);
    // Sleeps 1 ms less than is left, since a sleep can overrun, and polls the counter for the
    // rest: with 5.4 ms left it sleeps 4.
    if (ms > 1) SDL_Delay(ms - 1);
    now = SDL_GetPerformanceCounter();
  }
}

}  // namespace engine::desktop
