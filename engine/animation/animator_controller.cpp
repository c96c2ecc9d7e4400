/*
 * Turns a JSON controller document into a definition made of indices and shared clips, and lets
 * override controllers present that definition with other clips. Text is parsed to JSON, then a
 * Reader checks it and resolves parameter, clip and state names; the first fault throws, and
 * LoadFromText turns it into a logged error and a null result. The reading order matters:
 * parameters and named clips come before layers, and a layer's states before its transitions,
 * because the later parts look up the earlier ones. Override controllers hold no definition of
 * their own but forward to their base, replacing clips by original name on the way.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>


#include "engine/animation/animator_hash.h"
#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/serialization/json.h"

namespace engine {
namespace {

using json = engine::Json;

// Thrown while reading a document; the message says where.
struct DocError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Since this does not return, callers go on after a check without an else branch. With where "clip
// 2" and what "\"length\" must be above 0", the message reads: clip 2: "length" must be above 0.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw DocError(where + ": " + what); }

// Holds the state of reading one document. The static helpers only read JSON; ClipRef, Keep,
// FloatParameter and ParseCondition also need def_, which is null until Parse creates it. Use a
// new Reader for each document, because namedClips_ is not cleared between calls.
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  // Unknown keys only warn, so a misspelt optional key leaves its default in force and the load
  // still succeeds. Callers run Object first, as key() needs an object to iterate over.
  void CheckKeys(const json& obj, const std::string& where, std::initializer_list<const char*> keys) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool known = false;
      for (const char* k : keys)
        if (it.key() == k) known = true;
      if (!known)
        Log::Warning("Animator controller " + source_ + ": " + where + " has an unknown key \"" + it.key() + "\"");
    }
  }

  static const json& Object(const json& v, const std::string& where) {
    if (!v.is_object()) Fail(where, "must be an object");
    return v;
  }
  // The pointer leads into obj and is valid only while the document lives. A member whose value is
  // JSON null still gives a non-null pointer, so it counts as present and fails the type checks of
  // String, Number, Integer, Bool and Array.
  static const json* Member(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }
  // An empty string satisfies required; callers that need a non-empty name test for it themselves.
  static std::string String(const json& obj, const char* key, const std::string& where, bool required,
                            std::string fallback = {}) {
    const json* v = Member(obj, key);
    if (!v) {
      if (required) Fail(where, std::string("\"") + key + "\" is missing");
      return fallback;
    }
    if (!v->is_string()) Fail(where, std::string("\"") + key + "\" must be a string");
    return v->get<std::string>();
  }
  static float Number(const json& obj, const char* key, const std::string& where, bool required, float fallback) {
    const json* v = Member(obj, key);
    if (!v) {
      if (required) Fail(where, std::string("\"") + key + "\" is missing");
      return fallback;
    }
    if (!v->is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
    double d = v->get<double>();
    // The bound lies just under the largest float, about 3.4e38, so the cast below cannot
    // overflow. A value such as 1e39 is finite as a double but is refused here.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) Fail(where, std::string("\"") + key + "\" is out of range");
    return static_cast<float>(d);
  }
  static int Integer(const json& obj, const char* key, const std::string& where, int fallback) {
    const json* v = Member(obj, key);
    if (!v) return fallback;
    // A number written with a fraction or exponent is held as floating point, so 2.0 fails
    // although its value is whole.
    if (!v->is_number_integer()) Fail(where, std::string("\"") + key + "\" must be an integer");
    // Read at 64 bits so that 2147483648 is reported as out of range and not narrowed to a
    // different int.
    long long i = v->get<long long>();
    if (i < -2147483648LL || i > 2147483647LL) Fail(where, std::string("\"") + key + "\" is out of range");
    return static_cast<int>(i);
  }
  static bool Bool(const json& obj, const char* key, const std::string& where, bool fallback) {
    const json* v = Member(obj, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
    return v->get<bool>();
  }
  // An absent key gives null and an empty array gives a non-null pointer; callers that need at
  // least one element test for both.
  static const json* Array(const json& obj, const char* key, const std::string& where) {
    const json* v = Member(obj, key);
    if (!v) return nullptr;
    if (!v->is_array()) Fail(where, std::string("\"") + key + "\" must be an array");
    return v;
  }

  // Builds a clip without registering it. Parse enters the result in namedClips_ and def_->clips,
  // while ClipRef enters inline clips in def_->clips only.
  std::shared_ptr<AnimationClip> ParseClip(const json& v, const std::string& where) {
    Object(v, where);
    CheckKeys(v, where, {"name", "length", "loop", "velocity", "turnRate", "events"});
    std::string name = String(v, "name", where, true);
    float length = Number(v, "length", where, true, 1);
    if (length <= 0) Fail(where, "\"length\" must be above 0");
    auto clip = AnimationClip::Create(name, length, Bool(v, "loop", where, false));
    if (const json* vel = Member(v, "velocity")) {
      if (!vel->is_array() || vel->size() != 3) Fail(where, "\"velocity\" must be an array of three numbers");
      float c[3];
      for (int i = 0; i < 3; ++i) {
        if (!(*vel)[i].is_number()) Fail(where, "\"velocity\" must be an array of three numbers");
        double d = (*vel)[i].get<double>();
        // Checked as a double before narrowing, with a tighter limit than Number applies.
        if (!std::isfinite(d) || std::fabs(d) > 1.0e9) Fail(where, "\"velocity\" is out of range");
        c[i] = static_cast<float>(d);
      }
      clip->set_rootVelocity(Vector3(c[0], c[1], c[2]));
    }
    clip->set_rootTurnRate(Number(v, "turnRate", where, false, 0));
    if (const json* evs = Array(v, "events", where)) {
      int i = 0;
      for (const json& e : *evs) {
        std::string ew = where + " event " + std::to_string(i++);
        Object(e, ew);
        CheckKeys(e, ew, {"time", "method", "arg"});
        AnimationEvent ev;
        ev.normalizedTime = Number(e, "time", ew, true, 0);
        // Both ends are allowed, so an event may sit exactly on the clip's start or end.
        if (ev.normalizedTime < 0 || ev.normalizedTime > 1) Fail(ew, "\"time\" must be within 0..1");
        ev.functionName = String(e, "method", ew, true);
        if (ev.functionName.empty()) Fail(ew, "\"method\" is empty");
        // The integer test has to precede is_number, which also accepts integers: 1 is stored as
        // an int, 1.5 as a float. A missing or null "arg" leaves ev.arg as it was constructed.
        if (const json* a = Member(e, "arg")) {
          if (a->is_boolean())
            ev.arg = a->get<bool>();
          else if (a->is_number_integer()) {
            long long n = a->get<long long>();
            if (n < -2147483648LL || n > 2147483647LL) Fail(ew, "\"arg\" is out of range");
            ev.arg = static_cast<int>(n);
          } else if (a->is_number())
            ev.arg = static_cast<float>(a->get<double>());
          else if (a->is_string())
            ev.arg = a->get<std::string>();
          else if (!a->is_null())
            Fail(ew, "\"arg\" must be a number, a string or a bool");
        }
        clip->AddEvent(std::move(ev));
      }
    }
    return clip;
  }

  // A string shares the clip already read from the top-level "clips" list; anything else is parsed
  // as an inline clip. Inline clips never enter namedClips_, so no other state can refer to them
  // by name, and their names may repeat.
  std::shared_ptr<AnimationClip> ClipRef(const json& v, const std::string& where) {
    if (v.is_string()) {
      auto it = namedClips_.find(v.get<std::string>());
      if (it == namedClips_.end()) Fail(where, "uses the unknown clip \"" + v.get<std::string>() + "\"");
      return it->second;
    }
    auto clip = ParseClip(v, where + " clip");
    Keep(clip);
    return clip;
  }

  // Compares pointers, not names: a clip used by several states is listed once, while two inline
  // clips with the same name are both listed.
  void Keep(const std::shared_ptr<AnimationClip>& c) {
    if (std::find(def_->clips.begin(), def_->clips.end(), c) == def_->clips.end()) def_->clips.push_back(c);
  }

  // Stores type names and field values as data; whether a type exists is not checked here. A
  // missing list gives an empty vector.
  std::vector<BehaviourEntry> ParseBehaviours(const json& owner, const std::string& where) {
    std::vector<BehaviourEntry> out;
    const json* list = Array(owner, "behaviours", where);
    if (!list) return out;
    int i = 0;
    for (const json& b : *list) {
      std::string bw = where + " behaviour " + std::to_string(i++);
      Object(b, bw);
      CheckKeys(b, bw, {"type", "fields"});
      BehaviourEntry entry;
      entry.type = String(b, "type", bw, true);
      if (entry.type.empty()) Fail(bw, "\"type\" is empty");
      if (const json* f = Member(b, "fields")) {
        Object(*f, bw + " fields");
        // Booleans, integers, other numbers and strings are kept under their own types, integers
        // as long long. Unlike an event's "arg", a null field is an error.
        for (auto it = f->begin(); it != f->end(); ++it) {
          const json& val = it.value();
          if (val.is_boolean())
            entry.args.Set(it.key(), val.get<bool>());
          else if (val.is_number_integer())
            entry.args.Set(it.key(), val.get<long long>());
          else if (val.is_number())
            entry.args.Set(it.key(), val.get<double>());
          else if (val.is_string())
            entry.args.Set(it.key(), val.get<std::string>());
          else
            Fail(bw, "field \"" + it.key() + "\" must be a number, a string or a bool");
        }
      }
      out.push_back(std::move(entry));
    }
    return out;
  }

  // Returns -1 only when the key is absent; an unknown or non-Float parameter fails the load. That
  // lets "speedParameter" be optional, while the blend tree code reads -1 as a missing key.
  int FloatParameter(const json& obj, const char* key, const std::string& where) {
    const json* v = Member(obj, key);
    if (!v) return -1;
    if (!v->is_string()) Fail(where, std::string("\"") + key + "\" must be a string");
    int idx = def_->FindParameter(AnimatorHash(v->get<std::string>()));
    if (idx < 0) Fail(where, "uses the unknown parameter \"" + v->get<std::string>() + "\"");
    if (def_->parameters[idx].type != AnimatorControllerParameterType::Float)
      Fail(where, "parameter \"" + v->get<std::string>() + "\" must be a Float");
    return idx;
  }

  // Resolves the parameter to its index, so def_->parameters must be complete before any condition
  // is read.
  AnimatorCondition ParseCondition(const json& c, const std::string& where) {
    Object(c, where);
    CheckKeys(c, where, {"param", "mode", "threshold"});
    AnimatorCondition cond;
    cond.parameter = String(c, "param", where, true);
    cond.parameterIndex = def_->FindParameter(AnimatorHash(cond.parameter));
    if (cond.parameterIndex < 0) Fail(where, "uses the unknown parameter \"" + cond.parameter + "\"");
    std::string mode = String(c, "mode", where, true);
    auto m = EnumParse<AnimatorConditionMode>(mode);
    if (!m) Fail(where, "unknown mode \"" + mode + "\"");
    cond.mode = *m;
    cond.threshold = Number(c, "threshold", where, false, 0);
    using T = AnimatorControllerParameterType;
    T type = def_->parameters[cond.parameterIndex].type;
    // Stays false unless the mode's case accepts the parameter type. Equals on a Float parameter,
    // for instance, fails the load, because only Int parameters allow it.
    bool ok = false;
    switch (cond.mode) {
      case AnimatorConditionMode::If:
      case AnimatorConditionMode::IfNot: ok = type == T::Bool || type == T::Trigger; break;
      case AnimatorConditionMode::Greater:
      case AnimatorConditionMode::Less: ok = type == T::Float || type == T::Int; break;
      case AnimatorConditionMode::Equals:
      case AnimatorConditionMode::NotEqual: ok = type == T::Int; break;
    }
    if (!ok)
      Fail(where, "mode " + mode + " does not apply to the " + std::string(EnumName(type)) + " parameter \"" +
                      cond.parameter + "\"");
    return cond;
  }

  // Fills def_ step by step and returns it as a pointer to const, so callers of Parse cannot alter
  // the shared result. A fault anywhere abandons the whole document; no partial definition is
  // returned.
  std::shared_ptr<const AnimatorControllerDefinition> Parse(const json& root) {
    Object(root, "document");
    CheckKeys(root, "document", {"name", "parameters", "clips", "layers"});
    def_ = std::make_shared<AnimatorControllerDefinition>();
    def_->name = String(root, "name", "document", false);

    if (const json* params = Array(root, "parameters", "document")) {
      int i = 0;
      for (const json& p : *params) {
        // Messages use the index until the name is known and the quoted name after that; layers
        // and states follow the same pattern.
        std::string where = "parameter " + std::to_string(i++);
        Object(p, where);
        CheckKeys(p, where, {"name", "type", "default"});
        AnimatorControllerParameter par;
        par.name = String(p, "name", where, true);
        if (par.name.empty()) Fail(where, "\"name\" is empty");
        where = "parameter \"" + par.name + "\"";
        par.nameHash = AnimatorHash(par.name);
        std::string type = String(p, "type", where, true);
        auto t = EnumParse<AnimatorControllerParameterType>(type);
        if (!t) Fail(where, "unknown type \"" + type + "\"");
        par.type = *t;
        // Only the default that fits the type is read. A Trigger may carry a "default" key without
        // a warning, but its value is ignored.
        switch (par.type) {
          case AnimatorControllerParameterType::Float: par.defaultFloat = Number(p, "default", where, false, 0); break;
          case AnimatorControllerParameterType::Int: par.defaultInt = Integer(p, "default", where, 0); break;
          case AnimatorControllerParameterType::Bool: par.defaultBool = Bool(p, "default", where, false); break;
          case AnimatorControllerParameterType::Trigger: break;
        }
        // Tested by hash, since lookups go by hash alone: two different names with equal hashes
        // are refused too.
        if (def_->parameterByHash.count(par.nameHash)) Fail(where, "is declared twice");
        // The size before push_back is the index the parameter is about to take, so the first one
        // maps to 0. Swapping these two steps would shift every index by one.
        def_->parameterByHash[par.nameHash] = static_cast<int>(def_->parameters.size());
        def_->parameters.push_back(std::move(par));
      }
    }

    if (const json* clips = Array(root, "clips", "document")) {
      int i = 0;
      for (const json& c : *clips) {
        auto clip = ParseClip(c, "clip " + std::to_string(i++));
        // References go by name, so a second clip of the same name could not be told from the
        // first.
        if (namedClips_.count(clip->name())) Fail("clip \"" + clip->name() + "\"", "is declared twice");
        namedClips_[clip->name()] = clip;
        // Listed clips are kept even when no state refers to them.
        Keep(clip);
      }
    }

    const json* layers = Array(root, "layers", "document");
    if (!layers || layers->empty()) Fail("document", "needs at least one layer");
    int li = 0;
    for (const json& l : *layers) {
      std::string where = "layer " + std::to_string(li++);
      Object(l, where);
      CheckKeys(l, where, {"name", "weight", "ikPass", "defaultState", "behaviours", "states", "transitions"});
      AnimatorControllerLayer layer;
      // li was already advanced when where was built, so li == 1 means the first layer. An unnamed
      // second layer has li == 2 and becomes "Layer 1".
      layer.name = String(l, "name", where, false, li == 1 ? "Base Layer" : "Layer " + std::to_string(li - 1));
      where = "layer \"" + layer.name + "\"";
      for (const auto& other : def_->layers)
        if (other.name == layer.name) Fail(where, "is declared twice");
      layer.nameHash = AnimatorHash(layer.name);
      // The first layer defaults to full weight and later ones to 0. Values outside 0..1 are
      // clamped, not refused: 2.5 becomes 1.
      layer.defaultWeight = std::clamp(Number(l, "weight", where, false, li == 1 ? 1.0f : 0.0f), 0.0f, 1.0f);
      layer.iKPass = Bool(l, "ikPass", where, false);
      layer.behaviours = ParseBehaviours(l, where);

      const json* states = Array(l, "states", where);
      if (!states || states->empty()) Fail(where, "needs at least one state");
      for (const json& s : *states) {
        // Each accepted state is appended at the end of the loop body, so the current size is this
        // state's index in the document.
        std::string sw = where + " state " + std::to_string(layer.states.size());
        Object(s, sw);
        CheckKeys(s, sw, {"name", "tag", "speed", "speedParameter", "clip", "blendTree", "behaviours"});
        AnimatorState st;
        st.name = String(s, "name", sw, true);
        if (st.name.empty()) Fail(sw, "\"name\" is empty");
        sw = where + " state \"" + st.name + "\"";
        // Transitions use "AnyState" as a source and "Exit" as a destination with special meaning,
        // so a state with either name would be ambiguous.
        if (st.name == "AnyState" || st.name == "Exit") Fail(sw, "uses a reserved name");
        for (const auto& other : layer.states)
          if (other.name == st.name) Fail(sw, "is declared twice");
        st.nameHash = AnimatorHash(st.name);
        // State Grounded in layer Base Layer is hashed as "Base Layer.Grounded", which tells it
        // from a Grounded state in another layer.
        st.fullPathHash = AnimatorHash(layer.name + "." + st.name);
        st.tag = String(s, "tag", sw, false);
        st.tagHash = AnimatorHash(st.tag);
        st.speed = Number(s, "speed", sw, false, 1);
        st.speedParameterIndex = FloatParameter(s, "speedParameter", sw);
        const json* clip = Member(s, "clip");
        const json* tree = Member(s, "blendTree");
        // Tests presence, not content, so "clip": null beside a blend tree is refused as well.
        if (clip && tree) Fail(sw, "has both \"clip\" and \"blendTree\"");
        // An explicit null is the same as leaving the clip out and gives an empty state. Blend
        // tree children get no such allowance: there null reaches ParseClip and fails.
        if (clip && !clip->is_null()) st.clip = ClipRef(*clip, sw);
        if (tree) {
          std::string tw = sw + " blend tree";
          Object(*tree, tw);
          CheckKeys(*tree, tw, {"parameter", "children"});
          st.blendParameterIndex = FloatParameter(*tree, "parameter", tw);
          if (st.blendParameterIndex < 0) Fail(tw, "\"parameter\" is missing");
          const json* children = Array(*tree, "children", tw);
          if (!children || children->empty()) Fail(tw, "needs at least one child");
          if (children->size() > 64) Fail(tw, "has more than 64 children");
          int ci = 0;
          for (const json& c : *children) {
            std::string cw = tw + " child " + std::to_string(ci++);
            Object(c, cw);
            CheckKeys(c, cw, {"threshold", "clip", "timeScale"});
            BlendTreeChild child;
            child.threshold = Number(c, "threshold", cw, true, 0);
            child.timeScale = Number(c, "timeScale", cw, false, 1);
            const json* cc = Member(c, "clip");
            if (!cc) Fail(cw, "\"clip\" is missing");
            child.clip = ClipRef(*cc, cw);
            st.children.push_back(std::move(child));
          }
          // Sorted only after all children are read, so the child numbers in messages follow the
          // document. The sort is stable: children with thresholds 1, 0, 0 end up as second,
          // third, first.
          std::stable_sort(st.children.begin(), st.children.end(),
                           [](const BlendTreeChild& a, const BlendTreeChild& b) { return a.threshold < b.threshold; });
        }
        st.behaviours = ParseBehaviours(s, sw);
        layer.states.push_back(std::move(st));
      }

      // The first state is the default when none is named. front() is evaluated even when the key
      // is given, and is valid because an empty "states" list failed above.
      std::string defaultState = String(l, "defaultState", where, false, layer.states.front().name);
      // Replaces the struct's initial 0 with a marker for "not found", so that an unknown name is
      // caught below.
      layer.defaultState = -1;
      for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == defaultState) layer.defaultState = static_cast<int>(i);
      if (layer.defaultState < 0) Fail(where, "default state \"" + defaultState + "\" is not a state of the layer");

      // Read once the state list is complete, so a transition may name states that come later in
      // the document, and the indices stored here stay valid.
      if (const json* transitions = Array(l, "transitions", where)) {
        int ti = 0;
        for (const json& t : *transitions) {
          std::string tw = where + " transition " + std::to_string(ti++);
          Object(t, tw);
          CheckKeys(t, tw, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration",
                            "offset", "canTransitionToSelf"});
          AnimatorStateTransition tr;
          std::string from = String(t, "from", tw, true);
          std::string to = String(t, "to", tw, true);
          tw += " (" + from + " -> " + to + ")";
          // State names are unique within the layer, so the first match is the only one; -1 means
          // there is none.
          auto find = [&](const std::string& n) {
            for (size_t i = 0; i < layer.states.size(); ++i)
              if (layer.states[i].name == n) return static_cast<int>(i);
            return -1;
          };
          // For "AnyState" the source keeps its initial -1, which later selects the list the
          // transition goes into.
          if (from != "AnyState") {
            tr.source = find(from);
            if (tr.source < 0) Fail(tw, "\"" + from + "\" is not a state of the layer");
          }
          // An exit leaves destination at -1. Giving "AnyState" as the destination ends in the
          // error below, since no state can have that name.
          if (to == "Exit") {
            if (from == "AnyState") Fail(tw, "an any-state transition cannot lead to Exit");
            tr.isExit = true;
          } else {
            tr.destination = find(to);
            if (tr.destination < 0) Fail(tw, "\"" + to + "\" is not a state of the layer");
          }
          if (const json* conds = Array(t, "conditions", tw)) {
            int ci = 0;
            for (const json& c : *conds) tr.conditions.push_back(ParseCondition(c, tw + " condition " + std::to_string(ci++)));
          }
          tr.hasExitTime = Bool(t, "hasExitTime", tw, false);
          tr.exitTime = Number(t, "exitTime", tw, false, 0.75f);
          // Checked even when hasExitTime is false, so an unused negative value still fails the
          // load.
          if (tr.exitTime < 0) Fail(tw, "\"exitTime\" must not be negative");
          tr.duration = Number(t, "duration", tw, false, 0);
          if (tr.duration < 0) Fail(tw, "\"duration\" must not be negative");
          tr.hasFixedDuration = Bool(t, "fixedDuration", tw, false);
          tr.offset = Number(t, "offset", tw, false, 0);
          if (tr.offset < 0 || tr.offset > 1) Fail(tw, "\"offset\" must be within 0..1");
          tr.canTransitionToSelf = Bool(t, "canTransitionToSelf", tw, true);
          // Placed after all checks, so a malformed transition fails the load even if it would
          // have been dropped. Dropped ones still count in the numbers shown in later messages.
          if (!tr.hasExitTime && tr.conditions.empty()) {
            Log::Warning("Animator controller " + source_ + ": " + tw +
                         " has neither conditions nor an exit time and is ignored");
            continue;
          }
          // Appending keeps document order within each list, and that order decides which
          // transition is tried first.
          if (tr.source < 0)
            layer.anyStateTransitions.push_back(std::move(tr));
          else
            layer.states[tr.source].transitions.push_back(std::move(tr));
        }
      }
      def_->layers.push_back(std::move(layer));
    }
    return def_;
  }

 private:
  // Names the document in warnings only; thrown messages get this prefix from LoadFromText.
  std::string source_;
  std::shared_ptr<AnimatorControllerDefinition> def_;
  // Clips of the top-level "clips" list by name, the only ones a string reference can find.
  std::unordered_map<std::string, std::shared_ptr<AnimationClip>> namedClips_;
};

}  // namespace

RuntimeAnimatorController::RuntimeAnimatorController(std::shared_ptr<const AnimatorControllerDefinition> def)
    : def_(std::move(def)) {
  // Tests the member, because the parameter has been moved from by now. Without a definition the
  // name is left alone.
  if (def_) set_name(def_->name);
}

// Text that is not JSON, a failed check and an exception from the JSON library each end in one
// logged error and null. Other exceptions, such as running out of memory, pass through to the
// caller.
std::shared_ptr<RuntimeAnimatorController> RuntimeAnimatorController::LoadFromText(std::string_view text,
                                                                                   const std::string& source) {
  std::string error;
  std::optional<json> parsed = ParseJson(text, error);
  if (!parsed) {
    Log::Error("Animator controller " + source + " is not valid JSON: " + error);
    return nullptr;
  }
  json& root = *parsed;
  try {
    Reader reader(source);
    auto def = reader.Parse(root);
    auto c = std::make_shared<RuntimeAnimatorController>(std::move(def));
    return c;
  } catch (const DocError& e) {
    // e.what() already says where in the document the fault is; only the source is added.
    Log::Error("Animator controller " + source + ": " + e.what());
  } catch (const json::exception& e) {
    Log::Error("Animator controller " + source + ": " + e.what());
  }
  return nullptr;
}

// The path doubles as the source name in messages. A read failure is logged here and a fault in
// the content by LoadFromText, so neither is reported twice.
std::shared_ptr<RuntimeAnimatorController> RuntimeAnimatorController::Load(const std::string& path) {
  std::string text, error;
  if (!Resources::ReadFile(path, text, error)) {
    Log::Error("Animator controller " + path + " could not be read (" + error + ")");
    return nullptr;
  }
  return LoadFromText(text, path);
}

// Goes through the virtual ResolveClip, so an override controller lists its replacements. Without
// a definition the list is empty.
std::vector<std::shared_ptr<AnimationClip>> RuntimeAnimatorController::animationClips() const {
  std::vector<std::shared_ptr<AnimationClip>> out;
  const AnimatorControllerDefinition* d = definition();
  if (!d) return out;
  for (const auto& c : d->clips) {
    const auto& r = ResolveClip(c);
    // Duplicates are dropped after resolving: if Walk and Run are both overridden by the same
    // clip, it appears once.
    if (r && std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
  }
  return out;
}

// Uses the setter so that there is one place that assigns base_. The base's name is not taken
// over.
AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> base) {
  set_runtimeAnimatorController(std::move(base));
}

// Walks down the chain of bases and refuses one that contains this controller, keeping the
// previous base. If A already plays B, giving B the base A visits A, then B, and stops there.
// Because every assignment passes this test, existing chains have an end and the walk terminates.
// Null is accepted and removes the base.
void AnimatorOverrideController::set_runtimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> base) {
  if (base.get() == this) {
    Log::Error("An override controller cannot override itself");
    return;
  }
  // A chain that leads back here would never end.
  for (auto* c = dynamic_cast<AnimatorOverrideController*>(base.get()); c;
       c = dynamic_cast<AnimatorOverrideController*>(c->base_.get()))
    if (c == this) {
      Log::Error("An override controller cannot override itself");
      return;
    }
  base_ = std::move(base);
}

void AnimatorOverrideController::SetClip(std::string_view originalClipName, std::shared_ptr<AnimationClip> clip) {
  if (clip)
    overrides_[std::string(originalClipName)] = std::move(clip);
  else
    overrides_.erase(std::string(originalClipName));
}

// Looks only at this controller's own overrides, not at those of a base that is itself an override
// controller.
std::shared_ptr<AnimationClip> AnimatorOverrideController::GetClip(std::string_view originalClipName) const {
  auto it = overrides_.find(std::string(originalClipName));
  return it == overrides_.end() ? nullptr : it->second;
}

// Also counts overrides whose names match no clip of the current base.
int AnimatorOverrideController::overridesCount() const { return static_cast<int>(overrides_.size()); }

// Nested override controllers pass the call down until a plain controller returns its def_. The
// answer follows the current base, so it can change after set_runtimeAnimatorController.
std::shared_ptr<const AnimatorControllerDefinition> AnimatorOverrideController::sharedDefinition() const {
  return base_ ? base_->sharedDefinition() : nullptr;
}

// The outermost override wins, and each level matches the original name: if the base turns Run
// into Jog, an override for Jog out here does not apply. The result refers to a map entry or to
// the argument itself, so it must not outlive the argument or a change to that override.
const std::shared_ptr<AnimationClip>& AnimatorOverrideController::ResolveClip(
    const std::shared_ptr<AnimationClip>& original) const {
  if (!original) return original;
  if (!overrides_.empty()) {
    auto it = overrides_.find(original->name());
    // The replacement is not looked up again, so overriding Run with Walk and Walk with Run swaps
    // the two and does not loop.
    if (it != overrides_.end()) return it->second;
  }
  return base_ ? base_->ResolveClip(original) : original;
}

}  // namespace engine
