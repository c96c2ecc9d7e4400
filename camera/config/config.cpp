/*
 * Keeps one parameter set per camera mode and blends the current values from one mode to the next.
 * BuildModes fills Params and Transitions from code, merges a JSON document over them and copies
 * the Default mode into currParams and oldParams. SetCameraMode freezes the values of the moment
 * in oldParams; Advance then moves currParams from there to the new mode. The one-key GetFloat,
 * GetVector3 and GetVector2 read these blended values, while the other one-key getters read what
 * the current mode stores. The first mode in Params is the reference for which keys are blended.
 */
#include "camera/config/config.h"

#include <cmath>
#include <cstring>
#include <typeinfo>
#include <utility>

#include "camera/utils/gui_utils.h"
#include "camera/utils/io.h"
#include "core/profile/profile_json.h"
#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/scene/time.h"
#include "engine/ui/gui.h"

namespace Game::Character {

namespace {

using engine::Json;

// MergeDocument compares these tags as plain text, so documents that carry them load only while
// the strings stay as they are.
constexpr std::string_view kObjectMapType = "System.Collections.Generic.Dictionary`2[[System.String],[System.Object]]";
constexpr std::string_view kFloatMapType = "System.Collections.Generic.Dictionary`2[[System.String],[System.Single]]";
constexpr std::string_view kObjectArrayType = "System.Object[]";

// Wraps a value in the two-member form that Content takes apart again.
Json Typed(Json content, std::string_view type) {
  Json j = Json::object();
  j["$content"] = std::move(content);
  j["$type"] = std::string(type);
  return j;
}
Json Item(float v) { return Typed(Json(Profile::RoundSingle(v)), "System.Single"); }
Json Item(bool v) { return Typed(Json(v), "System.Boolean"); }
Json Item(int32_t v) { return Typed(Json(static_cast<int64_t>(v)), "System.Int32"); }
Json Item(const std::string& v) { return Typed(Json(v), "System.String"); }

// The kind's name takes index 0, so a parameter's own values start at index 1, where the
// Deserialize methods read them.
Json KindArray(Config::ConfigValue kind, std::initializer_list<Json> items) {
  Json a = Json::array();
  a.push_back(Item(engine::EnumToString(kind)));
  for (const auto& i : items) a.push_back(i);
  return a;
}

// The reading helpers report a bad document by throwing. MergeDocument adds the place to the
// message on its way out, and Deserialize logs it.
[[noreturn]] void Fail(const std::string& what) { throw Config::DocumentError(what); }

// A typed value {"$content": x, "$type": "T"} gives x and T; any other value is its own content.
const Json& Content(const Json& v, std::string& type) {
  type.clear();
  // The object must have exactly these two members; a map that holds more beside them counts as
  // plain content.
  if (v.is_object() && v.size() == 2 && v.contains("$content") && v.contains("$type")) {
    if (!v["$type"].is_string()) Fail("\"$type\" is not a text");
    type = v["$type"].get<std::string>();
    return v["$content"];
  }
  return v;
}

// The scalar item types a document may carry.
bool IsNumberType(const std::string& t) {
  // An empty type means the value came without a tag.
  return t.empty() || t == "System.Single" || t == "System.Double" || t == "System.Int32" || t == "System.Int64";
}
// Refuses tags outside the scalar set; whether the type suits the wanted value is left to FloatAt
// and its siblings.
void CheckItemType(const std::string& t) {
  if (t.empty() || IsNumberType(t) || t == "System.String" || t == "System.Boolean") return;
  Fail("unknown type tag '" + t + "'");
}

// The returned reference points into array, which must outlive it.
const Json& ItemAt(const Json& array, size_t i, std::string& type) {
  if (i >= array.size()) Fail("item " + std::to_string(i) + " is missing");
  const Json& c = Content(array[i], type);
  CheckItemType(type);
  return c;
}

float FloatAt(const Json& array, size_t i) {
  std::string type;
  const Json& c = ItemAt(array, i, type);
  if (!c.is_number() || !IsNumberType(type)) Fail("item " + std::to_string(i) + ": expected a number, got " + engine::JsonKindText(c));
  double d = c.get<double>();
  // 1e39 is a finite double but too large for a float, so the check is made on the narrowed value.
  if (!std::isfinite(static_cast<float>(d))) Fail("item " + std::to_string(i) + ": the number is out of range");
  return static_cast<float>(d);
}
bool BoolAt(const Json& array, size_t i) {
  std::string type;
  const Json& c = ItemAt(array, i, type);
  if (!c.is_boolean() || !(type.empty() || type == "System.Boolean"))
    Fail("item " + std::to_string(i) + ": expected a boolean, got " + engine::JsonKindText(c));
  return c.get<bool>();
}
std::string TextAt(const Json& array, size_t i) {
  std::string type;
  const Json& c = ItemAt(array, i, type);
  if (!c.is_string() || !(type.empty() || type == "System.String"))
    Fail("item " + std::to_string(i) + ": expected a text, got " + engine::JsonKindText(c));
  return c.get<std::string>();
}
int32_t IntAt(const Json& array, size_t i) {
  std::string type;
  const Json& c = ItemAt(array, i, type);
  if (!c.is_number() || !IsNumberType(type)) Fail("item " + std::to_string(i) + ": expected an integer, got " + engine::JsonKindText(c));
  double d = c.get<double>();
  // 3.0 passes as 3 while 3.5 and NaN fail the first test. The range has to be checked before the
  // cast, which is undefined for values outside int32_t.
  if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0)
    Fail("item " + std::to_string(i) + ": expected a 32-bit integer");
  return static_cast<int32_t>(d);
}
// n includes the kind at index 0: a Range with its three numbers needs 4.
void CheckLength(const Json& array, size_t n) {
  if (array.size() != n)
    Fail("expected " + std::to_string(n) + " items, got " + std::to_string(array.size()));
}

// The members of a typed map (its "$type", when present, must be one of the given tags).
void CheckMapType(const Json& map, std::initializer_list<std::string_view> allowed) {
  auto it = map.find("$type");
  if (it == map.end()) return;
  if (!it->is_string()) Fail("\"$type\" is not a text");
  for (auto a : allowed)
    if (it->get<std::string>() == a) return;
  Fail("unknown type tag '" + it->get<std::string>() + "'");
}

// For finite inputs the weights 0 and 1 give exactly from and to, so a finished blend lands on the
// target value.
float Blend(float from, float to, float w) { return (1 - w) * from + w * to; }

// An exact type match spares the dynamic_cast; for a parameter of the wrong kind that cast throws
// std::bad_cast.
template <typename T>
const T& As(const Config::Param& p) {
  if (typeid(p) == typeid(T)) return static_cast<const T&>(p);
  return dynamic_cast<const T&>(p);
}

// An unknown mode or key gives null, but a key stored with another kind throws through As.
template <typename T>
const T* Stored(const OrderedMap<Config::ParamMap>& params, std::string_view mode, std::string_view key) {
  const Config::ParamMap* m = params.Find(mode);
  if (!m) return nullptr;
  const std::unique_ptr<Config::Param>* p = m->Find(key);
  if (!p) return nullptr;
  return &As<T>(**p);
}
template <typename T>
T* Stored(OrderedMap<Config::ParamMap>& params, std::string_view mode, std::string_view key) {
  // The cast takes off just the const that this line itself adds; params is mutable here.
  return const_cast<T*>(Stored<T>(static_cast<const OrderedMap<Config::ParamMap>&>(params), mode, key));
}

// Equal texts of equal length n, by overlapping word loads (no call for the usual short keys).
bool SameText(const char* a, const char* b, size_t n) {
  // memcpy permits loads from unaligned addresses, which a pointer cast would not.
  auto load8 = [](const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
  };
  auto load4 = [](const char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  };
  if (n >= 8) {
    // For n = 13 the loop compares bytes 0 to 7 and the final load bytes 5 to 12. For n = 8 the
    // loop does not run and the final load covers the whole text.
    for (size_t i = 0; i + 8 < n; i += 8)
      if (load8(a + i) != load8(b + i)) return false;
    return load8(a + n - 8) == load8(b + n - 8);
  }
  // For n = 6 the two loads cover bytes 0 to 3 and 2 to 5.
  if (n >= 4) return load4(a) == load4(b) && load4(a + n - 4) == load4(b + n - 4);
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The index is checked here, on reading, because SetSelection by index and Deserialize store it as
// given.
const std::string& SelectedOption(const Config::SelectionParam& p) {
  if (p.index < 0 || static_cast<size_t>(p.index) >= p.value->size())
    throw std::out_of_range("selection index " + std::to_string(p.index) + " is outside its options");
  return (*p.value)[static_cast<size_t>(p.index)];
}

// The parameters are held by unique_ptr, so each must be cloned; dst loses whatever it held
// before.
void CloneInto(const Config::ParamMap& src, Config::ParamMap& dst) {
  dst.Clear();
  for (const auto& [k, v] : src) dst.Add(k, v->Clone());
}

// Gives a blank parameter for Deserialize to fill. Each ConfigValue needs a case here, since
// MergeDocument uses the result at once.
std::unique_ptr<Config::Param> MakeParam(Config::ConfigValue kind) {
  switch (kind) {
    case Config::ConfigValue::Bool: return std::make_unique<Config::BoolParam>();
    case Config::ConfigValue::Range: return std::make_unique<Config::RangeParam>();
    case Config::ConfigValue::Vector3: return std::make_unique<Config::Vector3Param>();
    case Config::ConfigValue::Vector2: return std::make_unique<Config::Vector2Param>();
    case Config::ConfigValue::String: return std::make_unique<Config::StringParam>();
    case Config::ConfigValue::Selection: return std::make_unique<Config::SelectionParam>();
  }
  return nullptr;
}

}  // namespace

// --- the six kinds ---

Json Config::BoolParam::Serialize() const { return KindArray(Type(), {Item(value)}); }
void Config::BoolParam::Deserialize(const Json& a) {
  CheckLength(a, 2);
  value = BoolAt(a, 1);
}
// A bool has no values in between, so the target's value takes over at the first step. Casting p0
// merely checks that its kind matches.
void Config::BoolParam::Interpolate(const Param& p0, const Param& p1, float) {
  (void)As<BoolParam>(p0);
  value = As<BoolParam>(p1).value;
}
void Config::BoolParam::Set(const Param& p) { value = As<BoolParam>(p).value; }

Json Config::RangeParam::Serialize() const { return KindArray(Type(), {Item(value), Item(min), Item(max)}); }
void Config::RangeParam::Deserialize(const Json& a) {
  CheckLength(a, 4);
  value = FloatAt(a, 1);
  min = FloatAt(a, 2);
  max = FloatAt(a, 3);
}
void Config::RangeParam::Interpolate(const Param& p0, const Param& p1, float t) {
  const auto& a = As<RangeParam>(p0);
  const auto& b = As<RangeParam>(p1);
  // The weight eases out: it starts at the pace of t and slows to a stop at the end. t = 0.5 gives
  // 0.5 + 0.25 - 0.125 = 0.625, while 0 and 1 map to themselves.
  float w = t + t * t - t * t * t;
  value = Blend(a.value, b.value, w);
  min = Blend(a.min, b.min, w);
  max = Blend(a.max, b.max, w);
}
void Config::RangeParam::Set(const Param& p) {
  const auto& o = As<RangeParam>(p);
  value = o.value;
  min = o.min;
  max = o.max;
}

Json Config::Vector3Param::Serialize() const {
  return KindArray(Type(), {Item(value.x), Item(value.y), Item(value.z)});
}
void Config::Vector3Param::Deserialize(const Json& a) {
  CheckLength(a, 4);
  value = {FloatAt(a, 1), FloatAt(a, 2), FloatAt(a, 3)};
}
void Config::Vector3Param::Interpolate(const Param& p0, const Param& p1, float t) {
  const auto& a = As<Vector3Param>(p0).value;
  const auto& b = As<Vector3Param>(p1).value;
  // The same curve as for ranges keeps the numbers and vectors of a mode in step.
  float w = t + t * t - t * t * t;
  value = {Blend(a.x, b.x, w), Blend(a.y, b.y, w), Blend(a.z, b.z, w)};
}
void Config::Vector3Param::Set(const Param& p) { value = As<Vector3Param>(p).value; }

Json Config::Vector2Param::Serialize() const { return KindArray(Type(), {Item(value.x), Item(value.y)}); }
void Config::Vector2Param::Deserialize(const Json& a) {
  CheckLength(a, 3);
  value = {FloatAt(a, 1), FloatAt(a, 2)};
}
void Config::Vector2Param::Interpolate(const Param& p0, const Param& p1, float t) {
  const auto& a = As<Vector2Param>(p0).value;
  const auto& b = As<Vector2Param>(p1).value;
  float w = t + t * t - t * t * t;
  value = {Blend(a.x, b.x, w), Blend(a.y, b.y, w)};
}
void Config::Vector2Param::Set(const Param& p) { value = As<Vector2Param>(p).value; }

Json Config::StringParam::Serialize() const { return KindArray(Type(), {Item(value)}); }
void Config::StringParam::Deserialize(const Json& a) {
  CheckLength(a, 2);
  value = TextAt(a, 1);
}
// As with a bool, the target's text replaces the old one at the first step.
void Config::StringParam::Interpolate(const Param& p0, const Param& p1, float) {
  (void)As<StringParam>(p0);
  value = As<StringParam>(p1).value;
}
void Config::StringParam::Set(const Param& p) { value = As<StringParam>(p).value; }

// Returns the first match. SetSelection by text takes the -1 as a sign to leave the index alone.
int Config::SelectionParam::Find(std::string_view text) const {
  for (size_t i = 0; i < value->size(); ++i)
    if ((*value)[i] == text) return static_cast<int>(i);
  return -1;
}
// The options follow the index, so their number can vary; Deserialize reads as many as the array
// holds.
Json Config::SelectionParam::Serialize() const {
  Json a = KindArray(Type(), {Item(index)});
  for (const auto& o : *value) a.push_back(Item(o));
  return a;
}
void Config::SelectionParam::Deserialize(const Json& a) {
  if (a.size() < 2) Fail("expected at least 2 items, got " + std::to_string(a.size()));
  index = IntAt(a, 1);
  // The list is held through a shared pointer; building a new one leaves other holders of the old
  // list untouched.
  auto options = std::make_shared<std::vector<std::string>>();
  for (size_t i = 2; i < a.size(); ++i) options->push_back(TextAt(a, i));
  value = std::move(options);
}
void Config::SelectionParam::Interpolate(const Param& p0, const Param& p1, float) {
  (void)As<SelectionParam>(p0);
  index = As<SelectionParam>(p1).index;
}
// Like Interpolate, takes over the index alone; the options stay those this parameter already has.
void Config::SelectionParam::Set(const Param& p) { index = As<SelectionParam>(p).index; }

// --- the store ---

Config::Config(const Config& o)
    : engine::Behaviour(o),
      ResourceAsset(o.ResourceAsset),
      TransitCallback(o.TransitCallback),
      TransitionStartCallback(o.TransitionStartCallback),
      ModeIndex(o.ModeIndex),
      currentMode(o.currentMode),
      transitionTime(o.transitionTime),
      enableLiveGUI(o.enableLiveGUI),
      scrolling(o.scrolling),
      WindowPos(o.WindowPos),
      WindowSize(o.WindowSize),
      modeIndex(o.modeIndex),
      showTransitions(o.showTransitions) {
  // The maps need deep copies because they own their parameters. The lookup caches and blend slots
  // are not copied: they point into the maps of o, and this object has to build its own.
  for (const auto& [mode, params] : o.Params) CloneInto(params, Params.Add(mode, ParamMap()));
  Transitions = o.Transitions;
  CloneInto(o.currParams, currParams);
  CloneInto(o.oldParams, oldParams);
}

// Expects a mode named Default in Params. With old, current and target values alike, Advance
// changes nothing until the mode or its stored values change.
void Config::LoadDefault() {
  currentMode = "Default";
  CopyParams(Params.At("Default"), currParams);
  CopyParams(Params.At(currentMode), oldParams);
}

// The order matters: the code's values go in first, so the document can override single ones and
// have its kinds checked against them. Only then is the merged result copied into the blend maps.
void Config::BuildModes(const std::vector<std::string>& modes, const std::function<void(ParamMap&)>& fillDefault,
                        const std::function<void(const std::string&, ParamMap&)>& edit) {
  Params.Clear();
  Transitions.Clear();
  for (const auto& m : modes) {
    ParamMap& map = Params.Add(m, ParamMap());
    fillDefault(map);
    if (edit) edit(m, map);
  }
  for (const auto& m : modes) Transitions.Add(m, kDefaultTransition);
  // The result may be dropped: a bad document is logged there and leaves the code's values in
  // place.
  Deserialize(DefaultConfigPath());
  // The qualified name avoids the virtual call, which would land in the override of a derived
  // class such as CarConfig.
  Config::LoadDefault();
}

// The getters that take a mode read stored values, which a running blend does not touch. A missing
// mode or key gives false, -1, a default vector or nullopt, depending on the type.
bool Config::GetBool(std::string_view mode, std::string_view key) const {
  const auto* p = Stored<BoolParam>(Params, mode, key);
  return p && p->value;
}
float Config::GetFloat(std::string_view mode, std::string_view key) const {
  const auto* p = Stored<RangeParam>(Params, mode, key);
  return p ? p->value : -1.0f;
}
float Config::GetFloatMin(std::string_view mode, std::string_view key) const {
  const auto* p = Stored<RangeParam>(Params, mode, key);
  return p ? p->min : -1.0f;
}
float Config::GetFloatMax(std::string_view mode, std::string_view key) const {
  const auto* p = Stored<RangeParam>(Params, mode, key);
  return p ? p->max : -1.0f;
}
engine::Vector3 Config::GetVector3(std::string_view mode, std::string_view key) const {
  const auto* p = Stored<Vector3Param>(Params, mode, key);
  return p ? p->value : engine::Vector3();
}
engine::Vector2 Config::GetVector2(std::string_view mode, std::string_view key) const {
  const auto* p = Stored<Vector2Param>(Params, mode, key);
  return p ? p->value : engine::Vector2();
}
std::optional<std::string> Config::GetString(std::string_view mode, std::string_view key) const {
  const auto* p = Stored<StringParam>(Params, mode, key);
  if (!p) return std::nullopt;
  return p->value;
}
std::optional<std::string> Config::GetSelection(std::string_view mode, std::string_view key) const {
  const auto* p = Stored<SelectionParam>(Params, mode, key);
  if (!p) return std::nullopt;
  return SelectedOption(*p);
}
// Gives the value stored for the current mode, so it jumps at a mode change where the one-key
// GetVector3 glides.
engine::Vector3 Config::GetVector3Direct(std::string_view key) const {
  return As<Vector3Param>(*Params.At(currentMode).At(key)).value;
}

// Caches lookups by the address and length of the key text plus the map's stamp, which pays off
// when callers pass the same string literal again and again. Slots hold raw entry pointers, so the
// stamp has to change whenever entries may have moved or gone.
const Config::ParamMap::Entry* Config::FindEntry(const ParamMap& m, std::string_view key) const {
  uint64_t stamp = m.stamp();
  uint64_t mix = (reinterpret_cast<uintptr_t>(key.data()) ^ key.size() ^ (stamp << 32)) * 0x9E3779B97F4A7C15ull;
  // The shift leaves the top 6 bits, 0 to 63, one value per slot; the assert below ties it to the
  // table size.
  size_t i = static_cast<size_t>(mix >> 58);
  static_assert(kKeyHitSlots == 64);
  // Probing ends at an empty slot. There is one to find, because the insert below fills at most
  // half of the table.
  for (;; i = (i + 1) % kKeyHitSlots) {
    KeyHit& h = keyHits_[i];
    if (!h.data) break;
    if (h.data == key.data() && h.size == key.size() && h.stamp == stamp) {
      // The entry was found for a key of h.size characters, so both texts have the equal length
      // that SameText requires.
      if (SameText(h.entry->first.data(), key.data(), key.size())) return h.entry;
      // The key's buffer now holds another key: look it up again in this slot.
      const ParamMap::Entry* e = m.FindEntry(key);
      // On a miss the slot keeps its old entry, which is still right for the old text.
      if (e) h.entry = e;
      return e;
    }
  }
  const ParamMap::Entry* e = m.FindEntry(key);
  // Misses are not cached, so a repeated search for an unknown key goes to the map again.
  if (!e) return nullptr;
  // At 32 filled slots the whole table is dropped, along with slots whose stamps are out of date.
  // The insert then goes to the key's first slot, as the probed position no longer means anything.
  if (keyHitCount_ >= kKeyHitSlots / 2) {
    keyHits_.fill(KeyHit());
    keyHitCount_ = 0;
    i = static_cast<size_t>(mix >> 58);
  }
  keyHits_[i] = {key.data(), key.size(), stamp, e};
  ++keyHitCount_;
  return e;
}

// A reference must be returned, so a missing key goes to At instead of giving a fallback as the
// stored getters do.
const std::unique_ptr<Config::Param>& Config::Blended(std::string_view key) const {
  if (const ParamMap::Entry* e = FindEntry(currParams, key)) return e->second;
  return currParams.At(key);
}

// Keeps the current mode's map at hand and searches again when the mode's name or the stamp of
// Params differs. Without the stamp, adding or deleting a mode could leave storedMap_ stale.
const Config::ParamMap::Entry* Config::CurrentEntry(std::string_view key) const {
  if (storedStamp_ != Params.stamp() || storedMode_ != currentMode) {
    storedMap_ = Params.Find(currentMode);
    storedStamp_ = Params.stamp();
    storedMode_ = currentMode;
  }
  return storedMap_ ? FindEntry(*storedMap_, key) : nullptr;
}

const Config::Param* Config::CurrentStored(std::string_view key) const {
  const ParamMap::Entry* e = CurrentEntry(key);
  return e ? e->second.get() : nullptr;
}

bool Config::GetBool(std::string_view key) const {
  const Param* p = CurrentStored(key);
  return p && As<BoolParam>(*p).value;
}
float Config::GetFloatMin(std::string_view key) const {
  const Param* p = CurrentStored(key);
  return p ? As<RangeParam>(*p).min : -1.0f;
}
float Config::GetFloatMax(std::string_view key) const {
  const Param* p = CurrentStored(key);
  return p ? As<RangeParam>(*p).max : -1.0f;
}
std::optional<std::string> Config::GetString(std::string_view key) const {
  if (const std::string* s = FindString(key)) return *s;
  return std::nullopt;
}
// The pointer leads into the stored parameter and is good only while that parameter lives;
// GetString hands out a copy instead.
const std::string* Config::FindString(std::string_view key) const {
  const Param* p = CurrentStored(key);
  return p ? &As<StringParam>(*p).value : nullptr;
}
std::optional<std::string> Config::GetSelection(std::string_view key) const {
  const Param* p = CurrentStored(key);
  if (!p) return std::nullopt;
  return SelectedOption(As<SelectionParam>(*p));
}

// During a transition these three give values between two modes. Asking for a key of another kind
// throws std::bad_cast.
float Config::GetFloat(std::string_view key) const { return As<RangeParam>(*Blended(key)).value; }
engine::Vector3 Config::GetVector3(std::string_view key) const { return As<Vector3Param>(*Blended(key)).value; }
engine::Vector2 Config::GetVector2(std::string_view key) const { return As<Vector2Param>(*Blended(key)).value; }
// True for any key the current mode stores, whatever its kind.
bool Config::IsBool(std::string_view key) const { return CurrentEntry(key) != nullptr; }

// The setters change a stored parameter in place and ignore an unknown mode or key. If the mode is
// the current one, the next Advance carries the change into currParams.
void Config::SetBool(std::string_view mode, std::string_view key, bool value) {
  if (auto* p = Stored<BoolParam>(Params, mode, key)) p->value = value;
}
void Config::SetFloat(std::string_view mode, std::string_view key, float value) {
  if (auto* p = Stored<RangeParam>(Params, mode, key)) p->value = value;
}
void Config::SetVector3(std::string_view mode, std::string_view key, engine::Vector3 value) {
  if (auto* p = Stored<Vector3Param>(Params, mode, key)) p->value = value;
}
void Config::SetVector2(std::string_view mode, std::string_view key, engine::Vector2 value) {
  if (auto* p = Stored<Vector2Param>(Params, mode, key)) p->value = value;
}
void Config::SetString(std::string_view mode, std::string_view key, std::string value) {
  if (auto* p = Stored<StringParam>(Params, mode, key)) p->value = std::move(value);
}
void Config::SetSelection(std::string_view mode, std::string_view key, int index) {
  if (auto* p = Stored<SelectionParam>(Params, mode, key)) p->index = index;
}
void Config::SetSelection(std::string_view mode, std::string_view key, std::string_view text) {
  if (auto* p = Stored<SelectionParam>(Params, mode, key)) {
    int i = p->Find(text);
    // An unknown text leaves the selection as it was.
    if (i >= 0) p->index = i;
  }
}

bool Config::SetCameraMode(const std::string& mode) {
  // Refusing the mode already active lets a caller ask for it every frame without restarting the
  // blend.
  if (!Params.Contains(mode) || mode == currentMode) return false;
  // Runs before any change, so the callback still finds the old mode current.
  if (TransitionStartCallback) TransitionStartCallback(currentMode, mode);
  currentMode = mode;
  transitionTime = 0;
  // The blend starts from the present values, which may lie in the middle of an earlier
  // transition, so a switch halfway causes no jump.
  CopyParams(currParams, oldParams);
  return true;
}

// The finished part of the transition: with a span of 0.5 seconds and 0.2 passed it gives 0.4.
float Config::GetTransitionTime(std::string_view mode) const {
  const float* s = Transitions.Find(mode);
  float span = s ? *s : kDefaultTransition;
  // The negation catches NaN as well as zero. Such a span gives 1 as soon as time has passed,
  // which switches at once without a division by zero.
  if (!(span > 0)) return transitionTime > 0 ? 1.0f : 0.0f;
  return std::min(1.0f, transitionTime / span);
}

void Config::AddMode(const std::string& name) {
  if (Params.Contains(name)) throw std::invalid_argument("an item with the same key '" + name + "' has already been added");
  ParamMap map;
  // Starting from a copy of Default gives the new mode all the keys that mode has.
  CloneInto(Params.At("Default"), map);
  Params.Add(name, std::move(map));
  // Put, because a document may have named a transition for a mode that did not exist yet.
  Transitions.Put(name, kDefaultTransition);
}

// If the deleted mode is the current one, Advance finds no target and the blended values stand
// still.
void Config::DeleteMode(std::string_view name) {
  Params.Erase(name);
  Transitions.Erase(name);
  ModeIndex = 0;
}

// Known keys are overwritten inside the existing parameter objects, and keys that src lacks stay
// in dst. Set throws when the two kinds differ.
void Config::CopyParams(const ParamMap& src, ParamMap& dst) {
  for (const auto& [k, v] : src) {
    if (auto* d = dst.Find(k))
      (*d)->Set(*v);
    else
      dst.Add(k, v->Clone());
  }
}

std::string Config::ResourceDir() { return engine::Resources::FilePath(std::string(ResourceDirRel)); }
// ClassName is virtual, so each config class gets its own file, such as CarConfig.json. The
// resource lookup below uses the same name without the extension.
std::string Config::DefaultConfigPath() const { return ResourceDir() + std::string(ClassName()) + ".json"; }

void Config::RefreshResourceAsset() {
  ResourceAsset = engine::Resources::LoadText(std::string(ResourceDirRel) + std::string(ClassName()));
}

// Tries the file first, then the text resource; an empty file counts like a missing one. Finding
// no text at all is a success that changes nothing, and false means a text was there but bad.
bool Config::Deserialize(const std::string& path) {
  engine::Log::Info("Get json data " + path);
  std::string text = Utils::IO::ReadTextFile(path).value_or(std::string()), source = path;
  if (text.empty()) {
    // A resource already loaded is used again; RefreshResourceAsset replaces it.
    if (!ResourceAsset) RefreshResourceAsset();
    if (ResourceAsset) {
      text = ResourceAsset->text();
      source = std::string(ResourceDirRel) + std::string(ClassName());
    }
  }
  if (text.empty()) return true;
  try {
    MergeDocument(text);
    return true;
  } catch (const DocumentError& e) {
    engine::Log::Error(source + ": " + e.what() + "; the document is ignored and the defaults are kept");
    return false;
  }
}

// Lays a document over the store: parameters it names replace the stored ones, the others stay. An
// error carries its place, as in: mode 'Default': parameter 'MinDistance': expected 4 items, got
// 3.
void Config::MergeDocument(std::string_view text) {
  Json doc;
  try {
    doc = Profile::Parse(text);
  } catch (const Profile::JsonError& e) {
    // Turned into a DocumentError, the type Deserialize catches.
    Fail(e.what());
  }
  if (!doc.is_object()) Fail("the document is not a map of modes");
  CheckMapType(doc, {kObjectMapType});

  // Everything is read into these first; the store changes only when the whole text is good.
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::unique_ptr<Param>>>>> modes;
  std::vector<std::pair<std::string, float>> transitions;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& name = it.key();
    if (name == "$type") continue;
    const Json& v = it.value();
    std::string where = name == "Transitions" ? "\"Transitions\"" : "mode '" + name + "'";
    try {
      if (!v.is_object()) Fail("expected a map, got " + engine::JsonKindText(v));
      // The name is reserved at this level, so a mode called Transitions could not be read back.
      if (name == "Transitions") {
        CheckMapType(v, {kObjectMapType, kFloatMapType});
        for (auto t = v.begin(); t != v.end(); ++t) {
          if (t.key() == "$type") continue;
          std::string type;
          const Json& c = Content(t.value(), type);
          if (!c.is_number() || !IsNumberType(type))
            Fail("'" + t.key() + "': expected a number of seconds, got " + engine::JsonKindText(c));
          double s = c.get<double>();
          // The negated test refuses NaN along with negative spans; zero is allowed and means an
          // immediate switch.
          if (!(s >= 0) || !std::isfinite(static_cast<float>(s)))
            Fail("'" + t.key() + "': expected a number of seconds of at least 0");
          transitions.emplace_back(t.key(), static_cast<float>(s));
        }
        continue;
      }
      CheckMapType(v, {kObjectMapType});
      // The reference holds until modes grows again, which happens only at the next mode.
      auto& staged = modes.emplace_back(name, std::vector<std::pair<std::string, std::unique_ptr<Param>>>{}).second;
      for (auto p = v.begin(); p != v.end(); ++p) {
        const std::string& key = p.key();
        if (key == "$type") continue;
        try {
          std::string type;
          const Json& a = Content(p.value(), type);
          if (!type.empty() && type != kObjectArrayType) Fail("unknown type tag '" + type + "'");
          if (!a.is_array() || a.empty()) Fail("expected an array [kind, values...]");
          std::string kindName = TextAt(a, 0);
          auto kind = engine::EnumParse<ConfigValue>(kindName);
          if (!kind) Fail("unknown kind '" + kindName + "'");
          auto param = MakeParam(*kind);
          param->Deserialize(a);
          // A value must keep the kind the code gives it, or every reader of it would fail.
          const Param* known = nullptr;
          // The expected kind comes from the mode itself or, for a new mode or key, from the
          // reference mode. A key unknown to both is accepted with the kind it brings.
          if (const ParamMap* m = Params.Find(name); m && m->Find(key)) known = m->Find(key)->get();
          else if (!Params.empty() && Params.front().second.Find(key)) known = Params.front().second.Find(key)->get();
          if (known && known->Type() != *kind)
            Fail("kind " + kindName + " where the store has " + engine::EnumToString(known->Type()));
          staged.emplace_back(key, std::move(param));
        } catch (const DocumentError& e) {
          Fail("parameter '" + key + "': " + e.what());
        }
      }
    } catch (const DocumentError& e) {
      Fail(where + ": " + e.what());
    }
  }

  // currParams and oldParams are not touched here; BuildModes brings them up to date through
  // LoadDefault afterwards.
  for (auto& [mode, params] : modes) {
    ParamMap* map = Params.Find(mode);
    if (!map) map = &Params.Add(mode, ParamMap());
    for (auto& [key, p] : params) map->Put(key, std::move(p));
  }
  for (auto& [mode, s] : transitions) Transitions.Put(mode, s);
  // Modes the document added get what the blend needs: every reference value and a transition.
  if (Params.empty()) return;
  const ParamMap& ref = Params.front().second;
  for (auto& [mode, map] : Params) {
    if (&map == &ref) continue;
    // Values the mode already has stay; the gaps get clones, since each map owns its parameters.
    for (const auto& [k, v] : ref)
      if (!map.Contains(k)) map.Add(k, v->Clone());
    if (!Transitions.Contains(mode)) Transitions.Add(mode, kDefaultTransition);
  }
  // The loop skips the reference mode, so its transition is added here.
  if (!Transitions.Contains(Params.front().first)) Transitions.Add(Params.front().first, kDefaultTransition);
}

// Writes the stored values, not the blended ones, in the form MergeDocument reads.
std::string Config::SerializeToText() const {
  Json doc = Json::object();
  for (const auto& [mode, params] : Params) {
    Json m = Json::object();
    for (const auto& [k, v] : params) m[k] = Typed(v->Serialize(), kObjectArrayType);
    m["$type"] = std::string(kObjectMapType);
    doc[mode] = std::move(m);
  }
  // With a single mode there is nothing to switch to, so no transitions are written.
  if (Params.size() > 1) {
    Json t = Json::object();
    for (const auto& [mode, s] : Transitions) t[mode] = Profile::RoundSingle(s);
    t["$type"] = std::string(kFloatMapType);
    doc["Transitions"] = std::move(t);
  }
  doc["$type"] = std::string(kObjectMapType);
  return Profile::Dump(doc);
}

bool Config::Serialize(const std::string& path) const {
  std::string text = SerializeToText();
  if (text.empty()) return false;
  if (Utils::IO::WriteTextFile(path, text)) return true;
  engine::Log::Error("Config: cannot write " + path);
  return false;
}

void Config::GUIWindow(int) {
  using Utils::GUIUtils;
  if (Params.empty()) return;
  scrolling = engine::GUILayout::BeginScrollView(scrolling);
  std::vector<std::string> shown = {"All"};
  for (const auto& [mode, params] : Params) shown.push_back(mode);
  GUIUtils::Selection("Show modes", shown, modeIndex);
  // Entry 0 is All, so modes count from 1: with modes A and B, modeIndex 2 shows B alone.
  int index = 0;
  for (auto& [mode, params] : Params) {
    ++index;
    if (modeIndex != 0 && modeIndex != index) continue;
    GUIUtils::Separator(mode, 23);
    // A change is stored at once; the rest of this mode's list waits for the next frame.
    for (auto& [key, p] : params) {
      bool changed = false;
      // Type() has named the kind, so the static_casts below need no further check.
      switch (p->Type()) {
        case ConfigValue::Bool: changed = GUIUtils::Toggle(key, static_cast<BoolParam&>(*p).value); break;
        case ConfigValue::Range: {
          auto& r = static_cast<RangeParam&>(*p);
          changed = GUIUtils::SliderEdit(key, r.min, r.max, r.value);
          break;
        }
        case ConfigValue::Vector3: changed = GUIUtils::Vector3(key, static_cast<Vector3Param&>(*p).value); break;
        case ConfigValue::Vector2: changed = GUIUtils::Vector2(key, static_cast<Vector2Param&>(*p).value); break;
        case ConfigValue::String: changed = GUIUtils::String(key, static_cast<StringParam&>(*p).value); break;
        case ConfigValue::Selection: {
          auto& sel = static_cast<SelectionParam&>(*p);
          changed = GUIUtils::Selection(key, *sel.value, sel.index);
          break;
        }
      }
      if (changed) break;
    }
  }
  if (Params.size() > 1) {
    if (!showTransitions) GUIUtils::Separator("", 1);
    GUIUtils::Toggle("Show transitions", showTransitions);
    if (showTransitions) {
      GUIUtils::Separator("Transitions", 23);
      for (const auto& [mode, params] : Params) {
        float* seconds = Transitions.Find(mode);
        // The pointer leads into Transitions, so the slider edits the stored span itself; a mode
        // without a span gets no slider.
        if (seconds && GUIUtils::SliderEdit(mode, 0.0f, 2.0f, *seconds)) break;
      }
    }
  }
  // Closes the view opened above, which is why the early return stands before BeginScrollView.
  engine::GUILayout::EndScrollView();
}

void Config::Update() { Advance(engine::Time::deltaTime()); }

// One blend step: adds dt, derives the progress t and moves currParams between oldParams and the
// current mode. It goes on after t has reached 1, so later edits of the stored values still arrive
// in currParams.
void Config::Advance(float dt) {
  if (Params.empty()) return;
  ParamMap* target = Params.Find(currentMode);
  if (!target) return;
  transitionTime += dt;
  float t = GetTransitionTime(currentMode);
  // Runs strictly between the ends and before the values move. With a span of 0.5 and steps of 0.2
  // the callback gets 0.4 and 0.8, but no call for 1.
  if (t > 0 && t < 1 && TransitCallback) TransitCallback(currentMode, t);
  const ParamMap& reference = Params.front().second;
  std::array<uint64_t, 4> stamps{reference.stamp(), currParams.stamp(), oldParams.stamp(), target->stamp()};
  // The slots are raw pointers into these maps; a changed stamp on one of the four means they may
  // be stale, so the list is built anew.
  if (stamps != blendStamps_) {
    blendSlots_.clear();
    for (const auto& [k, ref] : reference) {
      auto* cur = currParams.Find(k);
      const auto* from = std::as_const(oldParams).Find(k);
      const auto* to = std::as_const(*target).Find(k);
      // A key missing from one of the three is left out, and its value in currParams stays as it
      // is.
      if (cur && from && to) blendSlots_.push_back({cur, from, to});
    }
    blendStamps_ = stamps;
  }
  // Each step blends afresh from oldParams rather than from the last result, so the outcome
  // depends on the time passed and not on the number of frames.
  for (const BlendSlot& s : blendSlots_) (*s.cur)->Interpolate(**s.from, **s.to, t);
}

}  // namespace Game::Character
