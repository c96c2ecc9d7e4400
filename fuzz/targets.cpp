/*
 * Holds the table of fuzz targets and the two helpers they share, a one-time set-up and a property
 * check that ends the process.
 */
#include "fuzz/targets.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/log.h"

namespace fuzz {

const std::vector<Target>& Targets() {
  static const std::vector<Target> all = {
      {"json_reader", &JsonReader},           {"json_writer", &JsonWriter},
      {"profile_value", &ProfileValue},       {"object_graph", &ObjectGraph},
      {"document_builder", &DocumentBuilder}, {"animator_controller", &AnimatorController},
      {"input_axes", &InputAxes},             {"physics_settings", &PhysicsSettings},
      {"script_parser", &ScriptParser},       {"script_run", &ScriptRun},
  };
  return all;
}

// Targets call this for every input, so the flag keeps the set-up to the first call.
void Init() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Log::SetConsoleOutput(false);
}

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz
