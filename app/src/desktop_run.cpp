/*
 * Runs the game in a window. After opening the front end and starting the run through StartRun, it
 * repeats polling, script, step and present until a quit request, the front end, the script or the
 * frame limit ends the loop. Without a window it falls back to the headless run.
 */
#include "app/src/desktop_run.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "app/src/run.h"
#include "app/src/script.h"
#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/desktop/front_end.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace app {

bool WantsDesktop(const Options& opts) {
  return !opts.headless && engine::desktop::DesktopFrontEnd::DisplayAvailable();
}

int RunDesktop(const Options& opts) {
  const bool screenshot = !opts.screenshot.empty();
  if (screenshot && opts.frames < 1) {
    engine::Log::Error("--screenshot needs --frames N (N >= 1): the frame to write");
    return 2;
  }
  engine::desktop::DesktopFrontEnd front;
  std::string why;
  if (!front.Open({}, &why)) {
    engine::Log::Error("desktop: the window cannot be opened (" + why + ")");
    // The headless run writes no picture, so a screenshot run fails here instead of falling back.
    if (screenshot) return 1;
    engine::Log::Info("running headless");
    return Run(opts);
  }
  std::optional<Script> script;
  if (!StartRun(opts, script)) return 1;
  engine::World& world = engine::World::Current();
  int exitCode = 0;
  int frame = 0;
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  while (!world.quitRequested()) {
    if (!front.PollEvents()) {
      world.RequestQuit();
      break;
    }
    // Runs of a given length step evenly so that their frames can be compared.
    Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - last).count();
    // Elapsed time is capped at a quarter of a second: after a stall of 3 s the world moves on by
    // 0.25 s, not by one huge step.
    float dt = opts.frames >= 0 ? 1.0f / 60.0f : static_cast<float>(std::min(elapsed, 0.25));
    last = now;
    if (script) {
      script->RunDue(engine::Time::unscaledTime());
      if (script->quitRequested()) break;
    }
    world.Step(dt);  // draws the frame
    ++frame;
    // Frames are counted after the step, so --frames 10 saves the tenth drawn frame before the
    // limit below ends the loop.
    if (screenshot && frame == opts.frames) {
      if (front.SaveScreenshot(opts.screenshot)) engine::Log::Info("wrote frame " + std::to_string(frame) + " to " + opts.screenshot);
      else exitCode = 1;
    }
    if (opts.frames >= 0 && frame >= opts.frames) break;
    front.Present();
    front.PaceFrame();
  }
  world.SendApplicationQuit();
  engine::Resources::UnloadAll();
  front.Close();
  engine::Log::Info("ran " + std::to_string(engine::Time::frameCount()) + " frames");
  // A failed script action makes the exit code 1 even when the run itself went well.
  if (script && script->failures() > 0) exitCode = 1;
  return exitCode;
}

}  // namespace app
