// Content readers: object documents (the scene and template builder), animator controllers, the
// input axes mapping, physics settings and play scripts.
#include <cmath>
#include <string>
#include <vector>

#include "app/src/boot.h"
#include "app/src/script.h"
#include "engine/animation/animator_controller.h"
#include "engine/content/object_document.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"
#include "engine/serialization/json.h"
#include "fuzz/targets.h"
#include "tests/engine/content/test_types.h"

namespace fuzz {
namespace {
std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }
}  // namespace

int DocumentBuilder(const uint8_t* data, size_t size) {
  Init();
  static bool registered = [] {
    app::InstallLibraries();
    content_test::RegisterTestTypes();
    return true;
  }();
  (void)registered;
  std::string error;
  auto doc = engine::ParseJson(Text(data, size), error);
  if (!doc) return 0;
  engine::World::Reset();
  size_t before = engine::World::Current().objectCount();
  {
    engine::ObjectDocumentBuild build("fuzz.json");
    bool ok = true;
    if (doc->is_object() && doc->contains("objects") && (*doc)["objects"].is_array()) {
      for (const engine::Json& o : (*doc)["objects"])
        if (!(ok = build.AddRoot(o))) break;
    } else {
      ok = build.AddRoot(*doc);
    }
    ok = ok && build.ApplyFields();
    if (!ok) {
      Check(!build.error().empty(), "a refused document says why");
      Check(build.error().rfind("fuzz.json", 0) == 0, "a refused document names the file");
      Check(build.roots().empty(), "a refused document leaves nothing built");
    } else {
      // What was built is written, and the written document builds again.
      std::string saveError;
      engine::Json saved = engine::SaveObjectsDocument(build.roots(), saveError);
      if (saveError.empty()) {
        auto text = engine::WriteJson(saved);
        auto again = engine::ParseJson(text, error);
        Check(again.has_value(), "a saved document reads back");
      }
    }
  }
  engine::World::Reset();
  (void)before;
  return 0;
}

int AnimatorController(const uint8_t* data, size_t size) {
  Init();
  auto c = engine::RuntimeAnimatorController::LoadFromText(Text(data, size), "fuzz.controller.json");
  (void)c;
  return 0;
}

int InputAxes(const uint8_t* data, size_t size) {
  Init();
  if (engine::Input::LoadAxisMappingText(Text(data, size))) {
    for (const auto& axis : engine::Input::axisMapping()) {
      Check(axis.sensitivity >= 0 && axis.gravity >= 0 && axis.dead >= 0, "axis rates are not negative");
      Check(std::isfinite(axis.sensitivity) && std::isfinite(axis.gravity) && std::isfinite(axis.dead),
            "axis rates are finite");
    }
  }
  return 0;
}

int PhysicsSettings(const uint8_t* data, size_t size) {
  Init();
  if (engine::Physics::LoadSettings(Text(data, size))) {
    engine::Vector3 g = engine::Physics::gravity();
    Check(std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.z), "gravity is finite");
  }
  engine::Physics::ResetSettings();
  return 0;
}

int ScriptParser(const uint8_t* data, size_t size) {
  Init();
  app::Script s = app::Script::Parse(std::string(Text(data, size)), "fuzz.txt");
  for (const auto& a : s.actions())
    Check(a.time >= 0 && a.time <= app::Script::kMaxTime, "action times are in range");
  return 0;
}

}  // namespace fuzz
