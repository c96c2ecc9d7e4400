/*
 * Turns raw key, mouse, touch and text events into a stable picture of input for each frame.
 * InputSimulator writes to the device side of the current world's InputModule; once per input step
 * Sample copies that into the frame side and clears the pending events, and the Input and Cursor
 * queries read the module. A change made through the simulator's key, pointer or touch calls is
 * therefore not seen until the next Sample. Axis and button names are resolved through a mapping
 * shared by the whole process, loaded on first use and replaceable at run time, while smoothed
 * axis values belong to each world.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>


#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/serialization/json.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

constexpr float kTapWindow = 0.3f;
constexpr float kTapRadius = 50.0f;

// ---- the mapping document (process-wide) ----

bool ParseMappingDocument(std::string_view text, std::vector<InputAxisDef>& out, std::string& error) {
  // Entries are collected in a local list and moved to out only at the end, so a document that
  // fails halfway leaves the caller's mapping untouched.
  std::optional<engine::Json> parsed = engine::ParseJson(text, error);
  if (!parsed) return false;
  engine::Json& doc = *parsed;
  if (!doc.is_object() || !doc.contains("axes") || !doc["axes"].is_array()) {
    error = "the document is not an object with an \"axes\" array";
    return false;
  }
  std::vector<InputAxisDef> defs;
  for (const auto& e : doc["axes"]) {
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
      error = "an axis entry has no name";
      return false;
    }
    InputAxisDef d;
    d.name = e["name"].get<std::string>();
    std::string type = "key";
    if (e.contains("type")) {
      if (!e["type"].is_string()) {
        error = "axis \"" + d.name + "\" has a \"type\" that is not text";
        return false;
      }
      type = e["type"].get<std::string>();
    }
    if (type == "mouse") {
      d.type = InputAxisDef::Type::Mouse;
    } else if (type != "key") {
      error = "axis \"" + d.name + "\" has unknown type \"" + type + "\"";
      return false;
    }
    // An absent or empty key name succeeds and leaves the default in place. A value that isn't
    // text fails without setting error, which is how the caller below knows to supply that
    // message.
    auto key = [&](const char* field, KeyCode& k) {
      if (!e.contains(field)) return true;
      if (!e[field].is_string()) return false;
      std::string n = e[field].get<std::string>();
      if (n.empty()) return true;
      auto code = KeyCodeFromName(n);
      if (!code) {
        error = "axis \"" + d.name + "\" names unknown key \"" + n + "\"";
        return false;
      }
      k = *code;
      return true;
    };
    if (!key("negative", d.negative) || !key("positive", d.positive) || !key("altNegative", d.altNegative) ||
        !key("altPositive", d.altPositive)) {
      if (error.empty()) error = "axis \"" + d.name + "\" has a key that is not text";
      return false;
    }
    // Rates and the dead zone are finite and not negative.
    auto num = [&](const char* field, float& v) {
      if (!e.contains(field)) return true;
      const auto& n = e[field];
      // The -1 stands in for anything that isn't a number and fails the range test. The upper
      // bound keeps the narrowing to float from going out of range.
      double x = n.is_number() ? n.get<double>() : -1.0;
      if (!n.is_number() || !std::isfinite(x) || x < 0 || x > std::numeric_limits<float>::max()) {
        error = "axis \"" + d.name + "\": \"" + field + "\" must be a number of at least 0";
        return false;
      }
      v = static_cast<float>(x);
      return true;
    };
    if (!num("gravity", d.gravity) || !num("dead", d.dead) || !num("sensitivity", d.sensitivity)) return false;
    // Unlike the fields above, flags and the axis number of the wrong type are skipped and keep
    // their defaults.
    if (e.contains("snap") && e["snap"].is_boolean()) d.snap = e["snap"].get<bool>();
    if (e.contains("invert") && e["invert"].is_boolean()) d.invert = e["invert"].get<bool>();
    // The value is clamped as a double before the cast, so a huge integer can't overflow int: 7
    // becomes 2 and -1 becomes 0.
    if (e.contains("axis") && e["axis"].is_number_integer())
      d.mouseAxis = static_cast<int>(std::clamp(e["axis"].get<double>(), 0.0, 2.0));
    defs.push_back(std::move(d));
  }
  out = std::move(defs);
  return true;
}

// Turns JSON library exceptions into the same false-with-reason result as other errors, so callers
// need only one failure path.
bool ParseMapping(std::string_view text, std::vector<InputAxisDef>& out, std::string& error) {
  try {
    return ParseMappingDocument(text, out, error);
  } catch (const engine::Json::exception& e) {
    error = e.what();
    return false;
  }
}

// Used when the shipped document cannot be read.
const char* kBuiltInMapping = R"({"axes":[
 {"name":"Horizontal","negative":"left","positive":"right","altNegative":"a","altPositive":"d","gravity":3,"sensitivity":3,"snap":true},
 {"name":"Vertical","negative":"down","positive":"up","altNegative":"s","altPositive":"w","gravity":3,"sensitivity":3,"snap":true},
 {"name":"Mouse X","type":"mouse","axis":0,"sensitivity":0.1},
 {"name":"Mouse Y","type":"mouse","axis":1,"sensitivity":0.1},
 {"name":"Mouse ScrollWheel","type":"mouse","axis":2,"sensitivity":0.1}
]})";

struct Mapping {
  std::mutex mu;
  bool loaded = false;
  std::vector<InputAxisDef> defs;
};
Mapping& M() {
  static Mapping m;
  return m;
}

bool LoadMappingFile(const std::filesystem::path& path, std::vector<InputAxisDef>& out) {
  std::string text, error;
  if (!Resources::ReadFile(path.string(), text, error)) {
    Log::Error("Input mapping \"" + path.string() + "\" could not be read (" + error + ")");
    return false;
  }
  if (!ParseMapping(text, out, error)) {
    Log::Error("Input mapping \"" + path.string() + "\" is invalid: " + error);
    return false;
  }
  return true;
}

// Loads the mapping on first use, from the data root or, failing that, from the built-in text. It
// takes the mapping's mutex, which is not recursive, so a caller must not already hold it.
const std::vector<InputAxisDef>& Defs() {
  Mapping& m = M();
  std::lock_guard<std::mutex> lock(m.mu);
  if (!m.loaded) {
    // Set before the attempt, so a bad file is read and reported once and the built-in mapping
    // then stays in use.
    m.loaded = true;
    if (!LoadMappingFile(std::filesystem::path(engine::Resources::dataRoot()) / "input" / "input_axes.json", m.defs)) {
      std::string error;
      ParseMapping(kBuiltInMapping, m.defs, error);
    }
  }
  return m.defs;
}

// ---- per-world state ----

struct DeviceTouch {
  int fingerId;
  Vector2 position, start;
  int tapCount;
  bool beganPending = true, ended = false, canceled = false;
};

class InputModule final : public WorldModule {
 public:
  ModuleOrder order() const override { return ModuleOrder::Input; }
  void OnInput() override { Sample(); }

  // Device side.
  std::bitset<kKeyCodeCount> deviceHeld, pressEvents, releaseEvents;
  Vector2 deviceMouse, motion, scroll;
  std::string typed, frameTyped;
  bool mousePresent = true, touchSupported = true;
  std::vector<DeviceTouch> deviceTouches;
  double lastTapEnd = -1e9;
  Vector2 lastTapPos;
  int lastTapCount = 0;

  // Sampled frame.
  std::bitset<kKeyCodeCount> held, down, up;
  Vector2 mouse, frameMotion, frameScroll;
  std::vector<Touch> touches;
  std::vector<Vector2> lastTouchPos;  // parallel to touches
  std::vector<float> axisValue;       // smoothed key axes, parallel to the mapping
  CursorLockMode lockMode = CursorLockMode::None;
  bool cursorVisible = true;
  std::set<std::string, std::less<>> reportedUnknown;

  void Sample() {
    float dt = Time::unscaledDeltaTime();
    // Held state and edges are kept apart so that short presses aren't lost. A key pressed and
    // released between two samples has down and up both set while held is false.
    held = deviceHeld;
    down = pressEvents;
    up = releaseEvents;
    pressEvents.reset();
    releaseEvents.reset();
    mouse = deviceMouse;
    frameMotion = motion;
    frameScroll = scroll;
    // Movement and scrolling add up between samples, so they restart from zero once the frame has
    // taken its share.
    motion = scroll = Vector2();
    frameTyped = std::move(typed);
    typed.clear();

    std::vector<Touch> next;
    std::vector<Vector2> nextLast;
    for (auto it = deviceTouches.begin(); it != deviceTouches.end();) {
      Touch t;
      t.fingerId = it->fingerId;
      t.position = it->position;
      t.rawPosition = it->start;
      t.deltaTime = dt;
      t.tapCount = it->tapCount;
      // The delta is measured from the position reported last frame for the same finger. A finger
      // with no earlier report falls back to its current position, giving a zero delta.
      Vector2 prev = it->position;
      for (size_t i = 0; i < touches.size(); ++i)
        if (touches[i].fingerId == it->fingerId) prev = lastTouchPos[i];
      // Tested first, so each touch gets its Began frame. If a finger goes down and up between two
      // samples, this frame reports Began and the next one reports Ended.
      if (it->beganPending) {
        t.phase = TouchPhase::Began;
        it->beganPending = false;
      } else if (it->canceled) {
        t.phase = TouchPhase::Canceled;
        t.deltaPosition = it->position - prev;
      } else if (it->ended) {
        t.phase = TouchPhase::Ended;
        t.deltaPosition = it->position - prev;
      } else {
        t.deltaPosition = it->position - prev;
        t.phase = (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
      }
      next.push_back(t);
      nextLast.push_back(it->position);
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        // Only a completed touch can be the base for a multi-tap; a cancelled one leaves the last
        // tap as it was. The time stored is that of the sample, not of the EndTouch call.
        if (t.phase == TouchPhase::Ended) {
          lastTapEnd = Time::realtimeSinceStartupAsDouble();
          lastTapPos = it->position;
          lastTapCount = it->tapCount;
        }
        it = deviceTouches.erase(it);
      } else {
        ++it;
      }
    }
    touches = std::move(next);
    lastTouchPos = std::move(nextLast);

    const auto& defs = Defs();
    // The mapping can be replaced between frames, so the parallel array is fitted to it each time;
    // added entries start at 0.
    axisValue.resize(defs.size(), 0.0f);
    for (size_t i = 0; i < defs.size(); ++i) {
      const InputAxisDef& d = defs[i];
      if (d.type != InputAxisDef::Type::Key) continue;
      float target = RawKeyValue(d);
      float& v = axisValue[i];
      // A held direction moves the value by sensitivity per second, and no direction, or both at
      // once, lets it fall by gravity. With sensitivity 3 and dt 0.02 a press gives 0.06, then
      // 0.12, up to 1.
      if (target != 0.0f) {
        // With snap, reversing direction starts from zero: at -0.4 with target 1 the value becomes
        // 0 and then 0.06, rather than -0.34.
        if (d.snap && v != 0.0f && (v > 0) != (target > 0)) v = 0.0f;
        v = Mathf::MoveTowards(v, target, d.sensitivity * dt);
      } else {
        v = Mathf::MoveTowards(v, 0.0f, d.gravity * dt);
      }
    }
  }

  // An unassigned mapping key is None, so it must read as not held; the same test guards Down and
  // Up.
  bool Held(KeyCode k) const { return k != KeyCode::None && held[static_cast<int>(k)]; }
  bool Down(KeyCode k) const { return k != KeyCode::None && down[static_cast<int>(k)]; }
  bool Up(KeyCode k) const { return k != KeyCode::None && up[static_cast<int>(k)]; }

  // Opposite keys cancel out to 0, and the main and alternative keys together still count as 1.
  // Inversion is applied here, so the smoothed value in Sample already includes it.
  float RawKeyValue(const InputAxisDef& d) const {
    float v = 0;
    if (Held(d.positive) || Held(d.altPositive)) v += 1;
    if (Held(d.negative) || Held(d.altNegative)) v -= 1;
    return d.invert ? -v : v;
  }
  // The motion is already a whole frame's total, so it isn't multiplied by the frame time: 20
  // units at sensitivity 0.1 give 2. Results are not limited to -1 to 1.
  float MouseValue(const InputAxisDef& d) const {
    float raw = d.mouseAxis == 0 ? frameMotion.x : d.mouseAxis == 1 ? frameMotion.y : frameScroll.y;
    float v = raw * d.sensitivity;
    return d.invert ? -v : v;
  }

  // Finds the entries of a name; false (and one error) when none.
  template <typename F>
  bool ForAxis(std::string_view name, const char* what, F&& f) {
    const auto& defs = Defs();
    bool found = false;
    for (size_t i = 0; i < defs.size(); ++i)
      if (defs[i].name == name) {
        found = true;
        f(defs[i], i);
      }
    // The kind is part of the key, so an unknown name asked for as an axis and as a button is
    // reported once for each, not on every frame.
    if (!found && reportedUnknown.insert(std::string(what) + ":" + std::string(name)).second)
      Log::Error(std::string("No input ") + what + " named '" + std::string(name) + "' in the input mapping");
    return found;
  }
};

InputModule& S() { return World::Current().Module<InputModule>(); }

// Mouse buttons 0 to 6 share the key tables, starting at Mouse0. Other numbers give -1, which
// callers must test before indexing.
int MouseKey(int button) {
  if (button < 0 || button > 6) return -1;
  return static_cast<int>(KeyCode::Mouse0) + button;
}

// Guards the bitset indexing, which does no range check of its own. Code 0 is rejected as well.
bool ValidKey(KeyCode k) {
  int i = static_cast<int>(k);
  return i > 0 && i < kKeyCodeCount;
}

}  // namespace

// ---- Cursor ----

CursorLockMode Cursor::lockState() { return S().lockMode; }
void Cursor::set_lockState(CursorLockMode mode) { S().lockMode = mode; }
bool Cursor::visible() { return S().cursorVisible; }
void Cursor::set_visible(bool v) { S().cursorVisible = v; }

// ---- Input ----

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
  auto& t = S().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) {
    Log::Error("GetTouch: no touch at index " + std::to_string(index));
    return {};
  }
  return t[index];
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::touchSupported() { return S().touchSupported; }
bool Input::mousePresent() { return S().mousePresent; }

Vector3 Input::mousePosition() {
  Vector2 p = S().mouse;
  return {p.x, p.y, 0};
}
Vector2 Input::mouseScrollDelta() { return S().frameScroll; }

bool Input::GetMouseButton(int button) {
  int k = MouseKey(button);
  return k >= 0 && S().held[k];
}
bool Input::GetMouseButtonDown(int button) {
  int k = MouseKey(button);
  return k >= 0 && S().down[k];
}
bool Input::GetMouseButtonUp(int button) {
  int k = MouseKey(button);
  return k >= 0 && S().up[k];
}

bool Input::GetKey(KeyCode key) { return ValidKey(key) && S().Held(key); }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && S().Down(key); }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && S().Up(key); }
// Mouse buttons live in the same bitset, so they count as keys here and in anyKeyDown.
bool Input::anyKey() { return S().held.any(); }
bool Input::anyKeyDown() { return S().down.any(); }
const std::string& Input::inputString() { return S().frameTyped; }

float Input::GetAxis(std::string_view name) {
  InputModule& s = S();
  float best = 0;
  s.ForAxis(name, "axis", [&](const InputAxisDef& d, size_t i) {
    float v = 0;
    if (d.type == InputAxisDef::Type::Mouse) {
      v = s.MouseValue(d);
    } else {
      // The mapping may have grown since the last Sample, in which case the new entry has no
      // smoothed value yet and reads 0.
      v = i < s.axisValue.size() ? s.axisValue[i] : 0.0f;
      if (std::fabs(v) < d.dead) v = 0;
    }
    // Several entries may share a name; the one furthest from zero wins, and a tie keeps the
    // earlier entry. Values of 0.3 and -0.8 give -0.8.
    if (std::fabs(v) > std::fabs(best)) best = v;
  });
  return best;
}

float Input::GetAxisRaw(std::string_view name) {
  InputModule& s = S();
  float best = 0;
  s.ForAxis(name, "axis", [&](const InputAxisDef& d, size_t) {
    float v = d.type == InputAxisDef::Type::Mouse ? s.MouseValue(d) : s.RawKeyValue(d);
    if (std::fabs(v) > std::fabs(best)) best = v;
  });
  return best;
}

bool Input::GetButton(std::string_view name) {
  InputModule& s = S();
  bool any = false;
  s.ForAxis(name, "button", [&](const InputAxisDef& d, size_t) {
    // Keys on the negative side count too, so a button name that maps to an axis with two
    // directions reacts to either.
    any = any || s.Held(d.positive) || s.Held(d.altPositive) || s.Held(d.negative) || s.Held(d.altNegative);
  });
  return any;
}
bool Input::GetButtonDown(std::string_view name) {
  InputModule& s = S();
  bool any = false;
  s.ForAxis(name, "button", [&](const InputAxisDef& d, size_t) {
    any = any || s.Down(d.positive) || s.Down(d.altPositive) || s.Down(d.negative) || s.Down(d.altNegative);
  });
  return any;
}
bool Input::GetButtonUp(std::string_view name) {
  InputModule& s = S();
  bool any = false;
  s.ForAxis(name, "button", [&](const InputAxisDef& d, size_t) {
    any = any || s.Up(d.positive) || s.Up(d.altPositive) || s.Up(d.negative) || s.Up(d.altNegative);
  });
  return any;
}
// Unlike the value queries, this doesn't log an unknown name, so it suits probing for optional
// axes.
bool Input::HasAxis(std::string_view name) {
  for (const auto& d : Defs())
    if (d.name == name) return true;
  return false;
}
void Input::ResetInputAxes() {
  auto& s = S();
  // Clears only the smoothing. Raw values are unaffected, and a key still held builds up again
  // from zero at the next Sample.
  std::fill(s.axisValue.begin(), s.axisValue.end(), 0.0f);
}

bool Input::LoadAxisMapping(const std::filesystem::path& path) {
  // Makes sure the first load has already happened. Otherwise the first later query would still
  // find loaded false and replace this mapping with the default one.
  Defs();
  std::vector<InputAxisDef> defs;
  if (!LoadMappingFile(path, defs)) return false;
  std::lock_guard<std::mutex> lock(M().mu);
  M().defs = std::move(defs);
  return true;
}
bool Input::LoadAxisMappingText(std::string_view json) {
  // Needed for the same reason as in LoadAxisMapping, and likewise called before the mutex is
  // taken.
  Defs();
  std::vector<InputAxisDef> defs;
  std::string error;
  if (!ParseMapping(json, defs, error)) {
    Log::Error("Input mapping is invalid: " + error);
    return false;
  }
  std::lock_guard<std::mutex> lock(M().mu);
  M().defs = std::move(defs);
  return true;
}
const std::vector<InputAxisDef>& Input::axisMapping() { return Defs(); }

// ---- InputSimulator ----

void InputSimulator::PressKey(KeyCode key) { SetKey(key, true); }
void InputSimulator::ReleaseKey(KeyCode key) { SetKey(key, false); }
void InputSimulator::SetKey(KeyCode key, bool heldNow) {
  if (!ValidKey(key)) return;
  auto& s = S();
  int i = static_cast<int>(key);
  // Repeated presses from key repeat stop here, so they don't raise a second down event while the
  // key stays held.
  if (s.deviceHeld[i] == heldNow) return;
  s.deviceHeld[i] = heldNow;
  (heldNow ? s.pressEvents : s.releaseEvents)[i] = true;
}
void InputSimulator::PressMouseButton(int button) {
  int k = MouseKey(button);
  if (k >= 0) SetKey(static_cast<KeyCode>(k), true);
}
void InputSimulator::ReleaseMouseButton(int button) {
  int k = MouseKey(button);
  if (k >= 0) SetKey(static_cast<KeyCode>(k), false);
}
void InputSimulator::SetMousePosition(Vector2 position) {
  auto& s = S();
  // The difference must be taken before the stored position changes. Several moves in one frame
  // add up: x going from 10 to 15 to 12 leaves a motion of 2.
  s.motion += position - s.deviceMouse;
  s.deviceMouse = position;
}
void InputSimulator::MoveMouse(Vector2 delta) {
  auto& s = S();
  s.motion += delta;
  // While locked the pointer stays put, but the motion above is still recorded, so mouse axes keep
  // working.
  if (s.lockMode != CursorLockMode::Locked) s.deviceMouse += delta;
}
void InputSimulator::Scroll(Vector2 delta) { S().scroll += delta; }
void InputSimulator::TypeText(std::string_view text) { S().typed += text; }
void InputSimulator::SetMousePresent(bool present) { S().mousePresent = present; }

void InputSimulator::BeginTouch(int fingerId, Vector2 position, int tapCount) {
  auto& s = S();
  for (auto& t : s.deviceTouches)
    if (t.fingerId == fingerId && !t.ended && !t.canceled) {
      Log::Warning("Finger " + std::to_string(fingerId) + " is already down");
      return;
    }
  int taps = tapCount;
  if (taps <= 0) {
    // Squared distances avoid a square root. A touch that starts close enough to the last
    // completed one, and soon enough after it, continues the count: a second quick tap gets 2, a
    // distant one gets 1.
    bool near = (position - s.lastTapPos).sqrMagnitude() <= kTapRadius * kTapRadius;
    bool soon = Time::realtimeSinceStartupAsDouble() - s.lastTapEnd <= kTapWindow;
    taps = near && soon ? s.lastTapCount + 1 : 1;
  }
  s.deviceTouches.push_back({fingerId, position, position, taps});
}
void InputSimulator::MoveTouch(int fingerId, Vector2 position) {
  for (auto& t : S().deviceTouches)
    if (t.fingerId == fingerId && !t.ended && !t.canceled) t.position = position;
}
void InputSimulator::EndTouch(int fingerId) {
  // Ending and cancelling exclude each other, so whichever is asked for first stands. The entry
  // remains until Sample has reported it.
  for (auto& t : S().deviceTouches)
    if (t.fingerId == fingerId && !t.canceled) t.ended = true;
}
void InputSimulator::CancelTouch(int fingerId) {
  for (auto& t : S().deviceTouches)
    if (t.fingerId == fingerId && !t.ended) t.canceled = true;
}
void InputSimulator::SetTouchSupported(bool supported) { S().touchSupported = supported; }

void InputSimulator::ReleaseAll() {
  auto& s = S();
  // Releases go through SetKey so that they raise up events, and touches are marked as ended
  // rather than erased so that game code still sees their final phase.
  for (int i = 1; i < kKeyCodeCount; ++i)
    if (s.deviceHeld[i]) SetKey(static_cast<KeyCode>(i), false);
  for (auto& t : s.deviceTouches)
    if (!t.canceled) t.ended = true;
}

}  // namespace engine
