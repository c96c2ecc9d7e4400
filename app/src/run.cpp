#include "app/src/run.h"

#include "engine/base/log.h"

namespace app {

int Run(const Options& opts) {
  int frames = opts.frames < 0 ? 0 : opts.frames;
  for (int i = 0; i < frames; ++i) {
  }
  engine::Log::Info("ran " + std::to_string(frames) + " frames");
  return 0;
}

}  // namespace app
