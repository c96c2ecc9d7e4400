#include "app/src/run.h"

#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace app {

int Run(const Options& opts) {
  engine::World& world = engine::World::Current();
  const float dt = 1.0f / 60.0f;
  if (opts.frames >= 0) {
    world.Run(opts.frames, dt);
  } else {
    while (!world.quitRequested()) world.Step(dt);
  }
  world.SendApplicationQuit();
  engine::Log::Info("ran " + std::to_string(engine::Time::frameCount()) + " frames");
  return 0;
}

}  // namespace app
