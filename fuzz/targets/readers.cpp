// Content readers: object documents (the scene and template builder), animator controllers, the
// input axes mapping, physics settings and play scripts.
#include <cmath>
#include <string>
#include <vector>

#include "app/src/boot.h"
#include "app/src/script.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_hash.h"
#include "engine/base/log.h"
#include "engine/content/object_document.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"
#include "engine/serialization/json.h"
#include "fuzz/targets.h"
#include "tests/engine/content/test_types.h"

namespace fuzz {
namespace {
// A view of the input without a copy; it has no terminating zero and must not outlive the call.
std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }
}  // namespace

int DocumentBuilder(const uint8_t* data, size_t size) {
  Init();
  // Registration happens once per process, on the first input, through the initializer of a
  // static.
  static bool registered = [] {
    app::InstallLibraries();
    content_test::RegisterTestTypes();
    return true;
  }();
  (void)registered;
  std::string error;
  auto doc = engine::ParseJson(Text(data, size), error);
  if (!doc) return 0;
  // Starts from an empty world so that objects of an earlier input cannot affect this one.
  engine::World::Reset();
  size_t before = engine::World::Current().objectCount();
  {
    // Lives in its own block so that it is destroyed before the world is reset below.
    engine::ObjectDocumentBuild build("fuzz.json");
    bool ok = true;
    // Two shapes are accepted: an object with an "objects" array, where each element is a root,
    // and anything else, which is taken as a single root. An empty array adds no root and still
    // counts as ok.
    if (doc->is_object() && doc->contains("objects") && (*doc)["objects"].is_array()) {
      for (const engine::Json& o : (*doc)["objects"])
        if (!(ok = build.AddRoot(o))) break;
    } else {
      ok = build.AddRoot(*doc);
    }
    // Fields are applied only once every root has been accepted, and not at all after a refusal.
    ok = ok && build.ApplyFields();
    if (!ok) {
      Check(!build.error().empty(), "a refused document says why");
      // rfind with position 0 can match only at the start, so this tests for a prefix.
      Check(build.error().rfind("fuzz.json", 0) == 0, "a refused document names the file");
      Check(build.roots().empty(), "a refused document leaves nothing built");
    } else {
      // What was built is written, and the written document builds again.
      std::string saveError;
      engine::Json saved = engine::SaveObjectsDocument(build.roots(), saveError);
      // A save that reports an error is let through; only a clean one has its text parsed again.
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

namespace {
// False for NaN as well as for both infinities.
bool Finite(float v) { return std::isfinite(v); }

// What the controller loader promises of a definition it returns.
void CheckController(const engine::AnimatorControllerDefinition& def) {
  using engine::AnimatorHash;
  using Type = engine::AnimatorControllerParameterType;
  // Signed, because the indices in the definition are compared with it and use -1 for none.
  const int params = static_cast<int>(def.parameters.size());
  // The map holds one entry per hash, so two parameters with the same name would give 2 parameters
  // but 1 entry.
  Check(def.parameterByHash.size() == def.parameters.size(), "parameter names are unique");
  for (int i = 0; i < params; ++i) {
    const auto& p = def.parameters[i];
    Check(!p.name.empty(), "parameter names are not empty");
    Check(p.nameHash == AnimatorHash(p.name), "a parameter's hash is its name's");
    Check(def.FindParameter(p.nameHash) == i, "a parameter is found by its hash");
    Check(Finite(p.defaultFloat), "parameter defaults are finite");
  }
  // Accepts -1 as "no parameter". With 3 parameters, 0 to 2 pass if they are Floats, and 3 or -2
  // fail.
  auto floatParameter = [&](int index) {
    return index == -1 || (index >= 0 && index < params && def.parameters[index].type == Type::Float);
  };
  // Compares pointers, not contents, so an equal copy of a listed clip does not count.
  auto known = [&](const std::shared_ptr<engine::AnimationClip>& clip) {
    for (const auto& c : def.clips)
      if (c == clip) return true;
    return false;
  };
  for (size_t i = 0; i < def.clips.size(); ++i) {
    Check(def.clips[i] != nullptr, "listed clips exist");
    // Looking only at earlier entries compares each pair once.
    for (size_t j = 0; j < i; ++j) Check(def.clips[i] != def.clips[j], "listed clips are distinct");
  }
  Check(!def.layers.empty(), "a controller has a layer");
  for (size_t li = 0; li < def.layers.size(); ++li) {
    const auto& layer = def.layers[li];
    const int states = static_cast<int>(layer.states.size());
    for (size_t lj = 0; lj < li; ++lj) Check(def.layers[lj].name != layer.name, "layer names are unique");
    Check(layer.nameHash == AnimatorHash(layer.name), "a layer's hash is its name's");
    Check(states > 0, "a layer has a state");
    Check(layer.defaultState >= 0 && layer.defaultState < states, "the default state is a state of its layer");
    Check(layer.defaultWeight >= 0 && layer.defaultWeight <= 1, "layer weights are within 0..1");
    // source is the index of the owning state, or -1 for the layer's any-state transitions.
    // Destinations are indices within the same layer.
    auto checkTransition = [&](const engine::AnimatorStateTransition& t, int source) {
      Check(t.source == source, "a transition sits with its source state");
      // An exit must have destination -1 and a real source, so an any-state transition marked as
      // exit fails.
      if (t.isExit)
        Check(t.destination == -1 && source >= 0, "only a state's transition leads to Exit");
      else
        Check(t.destination >= 0 && t.destination < states, "every transition's target state exists");
      // With neither, nothing would say when the transition is to be taken.
      Check(t.hasExitTime || !t.conditions.empty(), "a kept transition has conditions or an exit time");
      Check(Finite(t.exitTime) && t.exitTime >= 0, "exit times are finite and not negative");
      Check(Finite(t.duration) && t.duration >= 0, "durations are finite and not negative");
      Check(Finite(t.offset) && t.offset >= 0 && t.offset <= 1, "offsets are within 0..1");
      for (const auto& c : t.conditions) {
        // Must come before the next check, which indexes with this value; a failed Check aborts,
        // so a bad index never gets there.
        Check(c.parameterIndex >= 0 && c.parameterIndex < params, "conditions name declared parameters");
        Check(def.parameters[c.parameterIndex].name == c.parameter, "a condition's index is its parameter's");
        Check(Finite(c.threshold), "condition thresholds are finite");
      }
    };
    for (const auto& t : layer.anyStateTransitions) checkTransition(t, -1);
    for (int si = 0; si < states; ++si) {
      const auto& st = layer.states[si];
      Check(!st.name.empty() && st.name != "AnyState" && st.name != "Exit", "state names are not empty or reserved");
      for (int sj = 0; sj < si; ++sj) Check(layer.states[sj].name != st.name, "state names are unique in a layer");
      Check(st.nameHash == AnimatorHash(st.name), "a state's hash is its name's");
      // The path joins layer and state with a dot: state "Idle" in layer "Base" hashes as
      // "Base.Idle".
      Check(st.fullPathHash == AnimatorHash(layer.name + "." + st.name), "a state's path hash is its layer's and name's");
      Check(Finite(st.speed), "state speeds are finite");
      Check(floatParameter(st.speedParameterIndex), "a speed parameter is a declared Float");
      // A state without a clip is allowed.
      if (st.clip) Check(known(st.clip), "a state's clip is listed");
      // An index of 0 or more marks a blend tree. Otherwise it must be exactly -1 with no
      // children, so -2 fails.
      if (st.blendParameterIndex >= 0) {
        Check(floatParameter(st.blendParameterIndex), "a blend parameter is a declared Float");
        Check(!st.children.empty() && st.children.size() <= 64, "a blend tree has 1 to 64 children");
      } else {
        Check(st.blendParameterIndex == -1 && st.children.empty(), "only a blend tree has children");
      }
      for (size_t ci = 0; ci < st.children.size(); ++ci) {
        const auto& child = st.children[ci];
        Check(child.clip != nullptr && known(child.clip), "a blend child's clip is listed");
        Check(Finite(child.threshold) && Finite(child.timeScale), "blend children are finite");
        // Equal neighbours are allowed: thresholds 0, 0.5, 0.5, 1 pass, while 0.5, 0 fails.
        if (ci > 0) Check(st.children[ci - 1].threshold <= child.threshold, "blend children are sorted by threshold");
      }
      for (const auto& t : st.transitions) checkTransition(t, si);
    }
  }
  for (const auto& clip : def.clips) {
    // NaN already fails the comparison with 0, but infinity passes it, so the second test is
    // needed.
    Check(clip->length() > 0 && Finite(clip->length()), "clip lengths are finite and above 0");
    for (const auto& e : clip->events())
      Check(e.normalizedTime >= 0 && e.normalizedTime <= 1 && !e.functionName.empty(),
            "clip events are within the clip and name a method");
  }
}
}  // namespace

// Loads the text as a controller while counting the errors logged about it, then checks that the
// log agrees with the result: exactly one error for a refusal and none for a success.
int AnimatorController(const uint8_t* data, size_t size) {
  Init();
  int errors = 0;
  // The handler captures the local counter by reference, so it must be removed before this
  // function returns.
  auto handler = engine::Log::MessageReceived().Add([&](const std::string& text, const std::string&, engine::LogLevel l) {
    // Counts only errors that name this document, so other log messages do not upset the totals.
    if (l == engine::LogLevel::Error && text.find("fuzz.controller.json") != std::string::npos) ++errors;
  });
  auto c = engine::RuntimeAnimatorController::LoadFromText(Text(data, size), "fuzz.controller.json");
  // Removed straight after loading, so the count covers the load alone.
  engine::Log::MessageReceived().Remove(handler);
  if (!c) {
    Check(errors == 1, "a refused controller logs one error naming the document");
    return 0;
  }
  Check(errors == 0, "a loaded controller logs no error");
  // Comes before the definition is dereferenced in the next statement.
  Check(c->definition() != nullptr, "a loaded controller has its definition");
  CheckController(*c->definition());
  return 0;
}

// A refused mapping is a normal outcome with nothing to check.
int InputAxes(const uint8_t* data, size_t size) {
  Init();
  if (engine::Input::LoadAxisMappingText(Text(data, size))) {
    for (const auto& axis : engine::Input::axisMapping()) {
      // These comparisons reject NaN too, but let infinity through to the next check.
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
  // Settings outlive the call, so they are reset whether or not the load succeeded; otherwise one
  // input could change the result of the next.
  engine::Physics::ResetSettings();
  return 0;
}

// There is no refusal to test here: whatever the text, the parsed script is examined, and one
// without actions passes.
int ScriptParser(const uint8_t* data, size_t size) {
  Init();
  app::Script s = app::Script::Parse(std::string(Text(data, size)), "fuzz.txt");
  for (const auto& a : s.actions())
    Check(a.time >= 0 && a.time <= app::Script::kMaxTime, "action times are in range");
  return 0;
}

}  // namespace fuzz
