#include "app/src/run.h"

#include "app/src/boot.h"
#include "app/src/script.h"
#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/math/random.h"
#include "engine/platform/platform.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace app {

bool StartRun(const Options& opts, std::optional<Script>& script) {
  if (!opts.userDir.empty()) engine::Platform::SetPersistentDataPath(opts.userDir);
  if (!opts.script.empty() && !(script = Script::Load(opts.script))) return false;
  if (!Boot(opts.dataDir)) {
    engine::Log::Error("the first scene could not be loaded from " + engine::Resources::dataRoot());
    return false;
  }
  return true;
}

namespace {
// Headless runs step the fixed frame time and draw every random number from this seed, so the
// same script on the same build plays the same way each time.
constexpr int kRunSeed = 1;
}  // namespace

int Run(const Options& opts) {
  engine::Random::InitState(kRunSeed);
  std::optional<Script> script;
  if (!StartRun(opts, script)) return 1;
  engine::World& world = engine::World::Current();
  const float dt = 1.0f / 60.0f;
  auto step = [&] {
    if (script) {
      script->RunDue(engine::Time::unscaledTime());
      if (script->quitRequested()) world.RequestQuit();
    }
    if (!world.quitRequested()) world.Step(dt);
  };
  if (opts.frames >= 0) {
    for (int i = 0; i < opts.frames && !world.quitRequested(); ++i) step();
  } else {
    while (!world.quitRequested()) step();
  }
  world.SendApplicationQuit();
  engine::Resources::UnloadAll();
  engine::Log::Info("ran " + std::to_string(engine::Time::frameCount()) + " frames");
  return script && script->failures() > 0 ? 1 : 0;
}

}  // namespace app
