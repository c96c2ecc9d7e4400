/*
 * Drives virtual controls for a script and compares the game's state with what the script expects.
 * Check tests the form of an action and has to accept it before Run is called, because Run and
 * Expect index the arguments unguarded. Work tied to a point in the frame goes through two world
 * modules: button changes wait for the input phase, tracked positions are logged at the end of the
 * frame. Marks, axes and the log record belong to the ScriptChecks object, while the queued
 * buttons and tracked paths belong to the world.
 */
#include "app/src/script_checks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <sstream>

#include "engine/base/log.h"
#include "engine/input/virtual_input.h"
#include "engine/scene/component.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/serialization/type_registry.h"

namespace app {
namespace {

bool ReadNumber(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars accepts "nan" and "inf", so isfinite is needed to refuse them.
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// An axis value: a finite number that fits a float.
bool ReadAxisValue(const std::string& s, double& out) {
  // The limit keeps the later cast to float in range: 1e300 is a finite double but fits no float.
  return ReadNumber(s, out) && std::fabs(out) <= std::numeric_limits<float>::max();
}

// Compare handles the last of these in its final else, so an operator added here needs its own
// branch there, or it would act as >= on numbers.
const char* const kOps[] = {"==", "!=", "<", "<=", ">", ">="};
bool IsOp(const std::string& op) {
  for (const char* o : kOps)
    if (op == o) return true;
  return false;
}

// Virtual button presses and releases wait for the next frame's input phase, so a press reads as
// "went down" in the frame that follows it, as a widget's press would.
class PendingButtons final : public engine::WorldModule {
 public:
  std::vector<std::pair<std::string, bool>> pending;
  void OnInput() override {
    // Taken out before the calls, so a change queued while they run waits for the next input
    // phase. clear() gives the moved-from vector a known, empty state.
    auto now = std::move(pending);
    pending.clear();
    for (auto& [name, down] : now) {
      if (down)
        engine::VirtualInput::SetButtonDown(name);
      else
        engine::VirtualInput::SetButtonUp(name);
    }
  }
  engine::ModuleOrder order() const override { return engine::ModuleOrder::ScriptedPlay; }
};

engine::GameObject* FindAny(const std::string& path);

// The tracked objects' world positions, logged at the end of every frame as
// "track <path> <frame> <x> <y> <z>" (floats written exactly), or "track <path> <frame> gone".
class TrackedObjects final : public engine::WorldModule {
 public:
  std::vector<std::string> paths;
  void OnEndOfFrame() override {
    // Paths are looked up afresh each frame and no object pointer is kept, so a destroyed object
    // reads as gone and one created later at the same path is followed again.
    for (const std::string& path : paths) {
      std::string line = "track " + path + " " + std::to_string(engine::Time::frameCount());
      if (engine::GameObject* go = FindAny(path)) {
        engine::Vector3 p = go->transform()->position();
        // Nine significant digits give back the same float when read again. A long value such as
        // -1.17549435e-38 takes 15 characters, so three with their spaces come to 48 and fit.
        char xyz[64];
        std::snprintf(xyz, sizeof xyz, " %.9g %.9g %.9g", p.x, p.y, p.z);
        line += xyz;
      } else {
        line += " gone";
      }
      engine::Log::Info(line);
    }
  }
  engine::ModuleOrder order() const override { return engine::ModuleOrder::Extension; }
};

// An object by slash path from a root of a loaded scene, inactive objects included.
engine::GameObject* FindAny(const std::string& path) {
  std::vector<std::string> parts;
  std::stringstream ss(path);
  for (std::string p; std::getline(ss, p, '/');) parts.push_back(p);
  // An empty path gives no parts, and parts[0] below needs one.
  if (parts.empty()) return nullptr;
  std::vector<engine::GameObject*> roots;
  engine::World::Current().CollectRoots(roots);
  // Root names may repeat, so when the path breaks off under one root the next root of that name
  // is tried. Among children only the first of a name is followed: with two children B under A,
  // A/B/C is looked for in the first B alone.
  for (engine::GameObject* root : roots) {
    if (root->name() != parts[0]) continue;
    engine::GameObject* at = root;
    for (size_t i = 1; at && i < parts.size(); ++i) {
      engine::GameObject* next = nullptr;
      for (engine::Transform* child : at->transform()->children())
        if (child->gameObject()->name() == parts[i]) {
          next = child->gameObject();
          break;
        }
      at = next;
    }
    if (at) return at;
  }
  return nullptr;
}

std::string ShortName(const std::string& full) {
  // Cuts after the last dot or plus, so "App.ScriptedProgress" gives "ScriptedProgress" and
  // scripts may use the short form.
  size_t cut = full.find_last_of(".+");
  return cut == std::string::npos ? full : full.substr(cut + 1);
}

std::string Text(const engine::Json& v) {
  // A string comes out bare, without the quotes dump() would add, so it can match a word of the
  // script.
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

// The member's value as JSON; false with the reason when there is none.
bool ReadMember(engine::GameObject& go, const std::string& component, const std::string& member,
                engine::Json& out, std::string& why) {
  // Answered here without the type registry. The result is an object, so that .x, .y or .z can
  // follow in the script.
  if (component == "Transform" && member == "position") {
    engine::Vector3 p = go.transform()->position();
    out = engine::Json::object({{"x", p.x}, {"y", p.y}, {"z", p.z}});
    return true;
  }
  for (const auto& c : go.components()) {
    const engine::TypeInfo* info = engine::TypeRegistry::Of(*c);
    if (!info) continue;
    bool named = false;
    // Base types count too, by full or short name, so a script can name a base class and reach the
    // first component derived from it.
    for (const engine::TypeInfo* t = info; t && !named; t = t->base())
      named = t->name() == component || ShortName(t->name()) == component;
    if (!named) continue;
    // A component that is no Behaviour goes on to the registered members, where "enabled" is
    // looked up like any other name.
    if (member == "enabled")
      if (auto* b = dynamic_cast<const engine::Behaviour*>(c.get())) {
        out = b->enabled();
        return true;
      }
    const engine::TypeInfo* declaring = nullptr;
    const engine::FieldInfo* field = info->FindField(member, &declaring);
    if (!field) {
      // Expect searches this text for "has no registered member" to choose which reason to report,
      // so the two have to change together.
      why = "component " + info->name() + " has no registered member '" + member + "'";
      return false;
    }
    // The field expects a pointer to the type that declares it, and a base part can lie at another
    // address than the whole object, hence the upcast.
    void* owner = info->Upcast(info->FromObject(c.get()), *declaring);
    engine::WriteContext ctx;
    // A reference to another object is written as that object's name, so a script can compare it
    // with a plain word.
    ctx.objectRef = [](const engine::Object& o, const engine::ObjectRefTarget&) { return engine::Json(o.name()); };
    try {
      out = field->Write(owner, ctx);
    } catch (const std::exception& e) {
      why = "member '" + member + "' cannot be read: " + e.what();
      return false;
    }
    return true;
  }
  why = "no component '" + component + "' on the object";
  return false;
}

// Compares a found value with the expected text; false with the reason when they cannot be
// compared.
bool Compare(const engine::Json& found, const std::string& op, const std::string& expected, bool& result,
             std::string& why) {
  double want = 0;
  if (found.is_number()) {
    if (!ReadNumber(expected, want)) {
      why = "a number cannot be compared with '" + expected + "'";
      return false;
    }
    // Equality allows a margin of 0.0001, since a float seldom matches a decimal text exactly:
    // 0.30001 == 0.3 holds, 0.301 == 0.3 does not. The ordering operators have no margin.
    double have = found.get<double>();
    if (op == "==") result = std::fabs(have - want) <= 1e-4;
    else if (op == "!=") result = std::fabs(have - want) > 1e-4;
    else if (op == "<") result = have < want;
    else if (op == "<=") result = have <= want;
    else if (op == ">") result = have > want;
    else result = have >= want;
    return true;
  }
  if (op != "==" && op != "!=") {
    why = "only == and != compare " + engine::JsonKindText(found);
    return false;
  }
  bool same = false;
  if (found.is_boolean()) {
    if (expected != "true" && expected != "false") {
      why = "a boolean cannot be compared with '" + expected + "'";
      return false;
    }
    same = found.get<bool>() == (expected == "true");
  } else {
    // Kinds other than strings are compared by their JSON text, so a null member equals the word
    // null.
    same = Text(found) == expected;
  }
  result = op == "==" ? same : !same;
  return true;
}

}  // namespace

// The mutex guards lines, which the log handler appends to and Contains searches.
struct ScriptChecks::LogRecord {
  std::mutex mutex;
  std::vector<std::string> lines;
  engine::Log::Handler handler;
  bool Contains(const std::string& part) {
    std::lock_guard lock(mutex);
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

ScriptChecks::ScriptChecks() : log_(std::make_shared<LogRecord>()) {
  // The handler holds the record weakly: if it runs once the record is gone, lock() gives nothing
  // and the message is dropped, where a plain pointer would reach freed memory.
  std::weak_ptr<LogRecord> weak = log_;
  log_->handler = engine::Log::MessageReceived().Add([weak](const std::string& text, const engine::LogStack&, engine::LogLevel) {
    if (auto record = weak.lock()) {
      std::lock_guard lock(record->mutex);
      record->lines.push_back(text);
    }
  });
}

// Members are destroyed after this body, so log_ can still be read to take the handler out.
ScriptChecks::~ScriptChecks() { engine::Log::MessageReceived().Remove(log_->handler); }

std::optional<std::string> ScriptChecks::Check(const std::string& verb, const std::vector<std::string>& v) {
  double d = 0;
  if (verb == "axis")
    return v.size() == 2 && ReadAxisValue(v[1], d)
               ? ""
               : "axis needs a name and a finite number" + (v.size() == 2 ? ", not '" + v[1] + "'" : std::string());
  if (verb == "button")
    return v.size() == 2 && (v[1] == "down" || v[1] == "up") ? "" : "button needs a name and down or up";
  if (verb == "mark") return v.size() == 1 ? "" : "mark needs one object path";
  if (verb == "track") return v.size() == 1 ? "" : "track needs one object path";
  // Named forms are settled before the general one with four words, because a log text may have
  // any number of words. An object whose whole path is "log", "active", "inactive" or "scene"
  // therefore cannot be named in the general form.
  if (verb != "expect" || v.empty() || v[0] == "scene") return std::nullopt;
  if (v[0] == "log") return v.size() >= 2 ? "" : "expect log needs a text";
  if (v[0] == "active" || v[0] == "inactive") return v.size() == 2 ? "" : "expect " + v[0] + " needs one object path";
  if (v.size() != 4) return std::nullopt;
  if (!IsOp(v[2])) return "unknown comparison '" + v[2] + "' (== != < <= > >=)";
  if (v[1] == "moved") return ReadNumber(v[3], d) ? "" : "expect moved needs a distance in metres";
  // Only the shape can be judged while the script is read: "Health.Current" passes, while
  // "Health", ".Current" and "Health." do not. Whether the member exists is found out in Expect.
  if (v[1].find('.') == std::string::npos || v[1].front() == '.' || v[1].back() == '.')
    return "expect needs <Component>.<member>[.x|.y|.z], not '" + v[1] + "'";
  return "";
}

bool ScriptChecks::Run(const std::string& verb, const std::vector<std::string>& v, std::string& failure,
                       std::string& done) {
  if (verb == "axis") {
    double value = 0;
    ReadAxisValue(v[1], value);
    // A stand-in, so that a control enabled later (the stick after a resurrection) takes the name.
    if (!engine::VirtualInput::AxisExists(v[0])) ownAxes_[v[0]] = engine::VirtualInput::CreateStandInAxis(v[0]);
    engine::VirtualInput::SetAxis(v[0], static_cast<float>(value));
    return true;
  }
  if (verb == "button") {
    // Controls register their buttons, and the game's reads create them: a name nothing has is a
    // mistake in the script.
    if (!engine::VirtualInput::ButtonExists(v[0])) {
      failure = "button: no control has a virtual button named '" + v[0] + "'";
      return false;
    }
    // Changes keep the order of the script, so a down and an up due in the same frame are replayed
    // in that order by one OnInput.
    engine::World::Current().Module<PendingButtons>().pending.emplace_back(v[0], v[1] == "down");
    return true;
  }
  if (verb == "mark") {
    engine::GameObject* go = FindAny(v[0]);
    if (!go) {
      failure = "mark: no object at '" + v[0] + "'";
      return false;
    }
    // Marking a path again replaces the mark, so "moved" counts from the latest one.
    marks_[v[0]] = go->transform()->position();
    return true;
  }
  if (verb == "track") {
    // The object has to exist when tracking starts; if it vanishes later, that is logged and not
    // treated as a failure.
    if (!FindAny(v[0])) {
      failure = "track: no object at '" + v[0] + "'";
      return false;
    }
    auto& paths = engine::World::Current().Module<TrackedObjects>().paths;
    // A path tracked twice is still logged once per frame.
    if (std::find(paths.begin(), paths.end(), v[0]) == paths.end()) paths.push_back(v[0]);
    return true;
  }
  // Check accepts no further verb, so what is left is an expect.
  return Expect(v, failure, done);
}

bool ScriptChecks::Expect(const std::vector<std::string>& v, std::string& failure, std::string& done) {
  if (v[0] == "log") {
    // The script reader split the text at blanks, so it is joined again with single spaces; two
    // spaces in a row in the script are searched for as one.
    std::string text = v[1];
    for (size_t i = 2; i < v.size(); ++i) text += " " + v[i];
    // The whole record is searched, so a line logged long before this action counts as well.
    if (!log_->Contains(text)) {
      failure = "expected a log line containing '" + text + "', found none";
      return false;
    }
    done = "a log line contains '" + text + "' as expected";
    return true;
  }
  if (v[0] == "active" || v[0] == "inactive") {
    engine::GameObject* go = FindAny(v[1]);
    // A missing object fails both forms, so "inactive" does not pass for an object that is gone.
    if (!go) {
      failure = "expected " + v[0] + " '" + v[1] + "', found no object there";
      return false;
    }
    bool want = v[0] == "active";
    if (go->activeInHierarchy() != want) {
      failure = "expected '" + v[1] + "' " + v[0] + ", found it " + (want ? "inactive" : "active");
      return false;
    }
    done = "'" + v[1] + "' " + v[0] + " as expected";
    return true;
  }
  const std::string& path = v[0];
  const std::string what = path + " " + v[1] + " " + v[2] + " " + v[3];
  engine::GameObject* go = FindAny(path);
  if (!go) {
    failure = "expected " + what + ", found no object at '" + path + "'";
    return false;
  }
  engine::Json found;
  std::string why;
  if (v[1] == "moved") {
    auto mark = marks_.find(path);
    if (mark == marks_.end()) {
      failure = "expected " + what + ", but '" + path + "' was never marked";
      return false;
    }
    // This is the straight line from the mark to the present place, not the way travelled: 3 m out
    // and back gives 0.
    found = static_cast<double>(engine::Vector3::Distance(mark->second, go->transform()->position()));
  } else {
    std::vector<std::string> parts;
    std::stringstream ss(v[1]);
    for (std::string p; std::getline(ss, p, '.');) parts.push_back(p);
    // A full component name holds dots too, and a member may be followed by the names inside its
    // value (Move.y, Health.Current): the first split into component, member and inner names that
    // names a registered member wins.
    bool read = false;
    // Starts at 1 because a component needs at least one part. The loop's ++ still runs after a
    // hit, so memberAt ends at the first inner name: for Health.Current.x, with Current read at 1,
    // it ends at 2, which is x.
    size_t memberAt = 1;
    for (; memberAt < parts.size() && !read; ++memberAt) {
      std::string component;
      for (size_t i = 0; i < memberAt; ++i) component += (i ? "." : "") + parts[i];
      std::string tried;
      read = ReadMember(*go, component, parts[memberAt], found, tried);
      // The first reason is kept unless a later split found the component and lacked only the
      // member, which tells the script's writer more.
      if (!read && (why.empty() || tried.find("has no registered member") != std::string::npos)) why = tried;
    }
    if (!read) {
      failure = "expected " + what + ", but " + why;
      return false;
    }
    // Each remaining name goes one level deeper into the value, which has to be an object holding
    // that name.
    for (size_t i = memberAt; i < parts.size(); ++i) {
      if (!found.is_object() || !found.contains(parts[i])) {
        failure = "expected " + what + ", but the member holds " + Text(found) + " (no ." + parts[i] + ")";
        return false;
      }
      // Copied out first, because the right side is a piece of found itself, which the assignment
      // replaces.
      engine::Json part = found[parts[i]];
      found = part;
    }
  }
  bool ok = false;
  // A false return means the values could not be compared at all, and why holds the reason; a
  // comparison that was made but did not hold is told apart by ok below.
  if (!Compare(found, v[2], v[3], ok, why)) {
    failure = "expected " + what + ", found " + Text(found) + ": " + why;
    return false;
  }
  if (!ok) {
    failure = "expected " + what + ", found " + Text(found);
    return false;
  }
  done = what + " as expected (found " + Text(found) + ")";
  return true;
}

}  // namespace app
