#include "app/src/run.h"

#include "app/src/boot.h"
#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace app {

int Run(const Options& opts) {
  engine::World& world = engine::World::Current();
  if (!Boot(opts.dataDir)) {
    engine::Log::Error("the first scene could not be loaded from " + engine::Resources::dataRoot());
    return 1;
  }
  const float dt = 1.0f / 60.0f;
  if (opts.frames >= 0) {
    world.Run(opts.frames, dt);
  } else {
    while (!world.quitRequested()) world.Step(dt);
  }
  world.SendApplicationQuit();
  engine::Resources::UnloadAll();
  engine::Log::Info("ran " + std::to_string(engine::Time::frameCount()) + " frames");
  return 0;
}

}  // namespace app
