#pragma once
// Profile values as compact JSON text that carries the value's type name:
//   6 -> {"$content":6,"$type":"System.Int32"}; a record -> {...members...,"$type":"Ns.Record"}.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/profile/profile_json.h"
#include "engine/base/enum_names.h"
#include "engine/time/date_time.h"

// A record stored in the profile provides:
//   static constexpr std::string_view kProfileTypeName = "Ns.Outer+Inner";
//   Profile::Json ToProfileJson() const;            // an object of its members in order (engine::Json)
//   static T FromProfileJson(const Profile::Json&); // throws Profile::JsonError when unreadable
namespace Profile {

template <typename T>
concept Record = requires(const T& t, const Json& j) {
  { T::kProfileTypeName } -> std::convertible_to<std::string_view>;
  { t.ToProfileJson() } -> std::same_as<Json>;
  { T::FromProfileJson(j) } -> std::same_as<T>;
};

template <typename T> struct IsVector : std::false_type {};
template <typename T> struct IsVector<std::vector<T>> : std::true_type { using Elem = T; };
template <typename T> struct IsStringMap : std::false_type {};
template <typename T> struct IsStringMap<std::map<std::string, T>> : std::true_type { using Elem = T; };
template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type { using Elem = T; };

// An enumeration value as read from text, before its type is known.
struct EnumValue {
  std::string typeName;
  std::string member;
};
// A scalar read from a value text.
using Scalar = std::variant<int64_t, double, bool, std::string, engine::DateTime, EnumValue>;

template <typename T>
std::string TypeName() {
  if constexpr (std::is_same_v<T, int32_t>) return "System.Int32";
  else if constexpr (std::is_same_v<T, int64_t>) return "System.Int64";
  else if constexpr (std::is_same_v<T, bool>) return "System.Boolean";
  else if constexpr (std::is_same_v<T, float>) return "System.Single";
  else if constexpr (std::is_same_v<T, double>) return "System.Double";
  else if constexpr (std::is_same_v<T, std::string>) return "System.String";
  else if constexpr (std::is_same_v<T, engine::DateTime>) return "System.DateTime";
  else if constexpr (engine::NamedEnum<T>) return std::string(engine::EnumFullName<T>());
  else if constexpr (Record<T>) return std::string(T::kProfileTypeName);
  else if constexpr (IsVector<T>::value)
    return "System.Collections.Generic.List`1[[" + TypeName<typename IsVector<T>::Elem>() + "]]";
  else if constexpr (IsStringMap<T>::value)
    return "System.Collections.Generic.Dictionary`2[[System.String],[" + TypeName<typename IsStringMap<T>::Elem>() +
           "]]";
  else if constexpr (IsOptional<T>::value) return TypeName<typename IsOptional<T>::Elem>();
  else static_assert(sizeof(T) == 0, "type cannot be stored in the profile");
}

// The value's own JSON (without type wrapper).
template <typename T>
Json ToJson(const T& v) {
  if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) return Json(static_cast<int64_t>(v));
  else if constexpr (std::is_same_v<T, bool>) return Json(v);
  else if constexpr (std::is_same_v<T, float>) return Json(RoundSingle(v));
  else if constexpr (std::is_same_v<T, double>) return Json(v);
  else if constexpr (std::is_same_v<T, std::string>) return Json(v);
  else if constexpr (std::is_same_v<T, engine::DateTime>) return Json(v.ToIsoString());
  else if constexpr (engine::NamedEnum<T>) return Json(engine::EnumToString(v));
  else if constexpr (Record<T>) return v.ToProfileJson();
  else if constexpr (IsVector<T>::value) {
    Json items = Json::array();
    for (const auto& x : v) items.push_back(ToJson(x));
    return items;
  } else if constexpr (IsStringMap<T>::value) {
    // In the order of the names as written (invalid UTF-8 replaced), which is the order they read
    // back in, so writing what was read gives the same text.
    std::vector<std::pair<std::string, const typename T::value_type*>> entries;
    entries.reserve(v.size());
    for (const auto& e : v) entries.emplace_back(ValidUtf8(e.first), &e);
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Json m = Json::object();
    for (const auto& [name, e] : entries) m[e->first] = ToJson(e->second);
    return m;
  } else if constexpr (IsOptional<T>::value) {
    return v ? ToJson(*v) : Json();
  } else {
    static_assert(sizeof(T) == 0, "type cannot be stored in the profile");
  }
}

int64_t ToInt64Checked(double d, int64_t lo, int64_t hi);
// A double as the nearest float; finite values beyond the float range throw JsonError.
float ToFloatChecked(double d);
bool ParseBool(std::string_view s, bool& out);
// An integer of the document as int64 (false for values beyond its range or non-integers).
bool AsInt64(const Json& j, int64_t& out);
double AsDouble(const Json& j);  // throws JsonError when not a number
// A number, or the text "Infinity", "-Infinity" or "NaN" the writer uses for those (as list and
// map elements); throws JsonError otherwise.
double AsFloating(const Json& j);
const std::string& AsString(const Json& j);  // throws JsonError when not a string

// Reads a plain (unwrapped) JSON value as T; throws JsonError when it does not fit.
template <typename T>
T FromJson(const Json& j) {
  if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
    int64_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
    int64_t i = 0;
    if (AsInt64(j, i)) {
      if (i < lo || i > hi) throw JsonError("value out of range");
      return static_cast<T>(i);
    }
    return static_cast<T>(ToInt64Checked(AsDouble(j), lo, hi));
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) throw JsonError("not a boolean");
    return j.get<bool>();
  } else if constexpr (std::is_same_v<T, float>) {
    return ToFloatChecked(AsFloating(j));
  } else if constexpr (std::is_same_v<T, double>) {
    return AsFloating(j);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return j.is_null() ? std::string() : AsString(j);
  } else if constexpr (std::is_same_v<T, engine::DateTime>) {
    engine::DateTime d;
    if (!engine::DateTime::TryParseIso(AsString(j), d)) throw JsonError("not a date");
    return d;
  } else if constexpr (engine::NamedEnum<T>) {
    int64_t i = 0;
    if (AsInt64(j, i)) return static_cast<T>(i);
    auto e = engine::EnumParse<T>(AsString(j));
    if (!e) throw JsonError("unknown member '" + AsString(j) + "'");
    return *e;
  } else if constexpr (Record<T>) {
    if (!j.is_object()) throw JsonError("not a record");
    return T::FromProfileJson(j);
  } else if constexpr (IsVector<T>::value) {
    T out;
    if (j.is_null()) return out;
    if (!j.is_array()) throw JsonError("not a list");
    for (const auto& x : j) out.push_back(FromJson<typename IsVector<T>::Elem>(x));
    return out;
  } else if constexpr (IsStringMap<T>::value) {
    T out;
    if (j.is_null()) return out;
    if (!j.is_object()) throw JsonError("not a dictionary");
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "$type") out[it.key()] = FromJson<typename IsStringMap<T>::Elem>(it.value());
    return out;
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) return std::nullopt;
    return FromJson<typename IsOptional<T>::Elem>(j);
  } else {
    static_assert(sizeof(T) == 0, "type cannot be read from the profile");
  }
}

// The result of reading a value text without knowing its type.
struct Value {
  enum class Kind { Null, Scalar, Other };
  Kind kind = Kind::Null;
  Scalar scalar;
  std::string typeName;  // from "$type"; empty for plain JSON
  Json json;             // the content (without "$type")
};

// Converts a scalar to T by the standard conversions; throws JsonError when it cannot.
template <typename T>
T ConvertScalar(const Scalar& s);

}  // namespace Profile

class KarvunSerializier {
 public:
  // Throws Profile::JsonError for a map with an entry named "$type".
  template <typename T>
  static std::string JSONSerialize(const T& value) {
    using namespace Profile;
    Json j = ToJson(value);
    if (j.is_null()) return "null";
    if (j.is_object()) {
      // The type name takes that member's place: a map entry of that name could not be kept.
      if constexpr (IsStringMap<T>::value)
        if (j.contains("$type")) throw JsonError("a map entry named \"$type\" cannot be stored");
      j.erase("$type");
      j["$type"] = TypeName<T>();
      return Dump(j);
    }
    Json wrapped = Json::object();
    wrapped["$content"] = std::move(j);
    wrapped["$type"] = TypeName<T>();
    return Dump(wrapped);
  }

  // Throws Profile::JsonError on empty or malformed text.
  static Profile::Value JSONDeserialize(std::string_view text);

  // Throws Profile::JsonError when the text does not hold a T.
  template <typename T>
  static T JSONDeserialize(std::string_view text) {
    Profile::Value v = JSONDeserialize(text);
    return As<T>(v);
  }

  // The read value as T: scalars converted, records and collections checked by type name.
  template <typename T>
  static T As(const Profile::Value& v) {
    using namespace Profile;
    if (v.kind == Value::Kind::Scalar) return ConvertScalar<T>(v.scalar);
    if (v.kind == Value::Kind::Null) {
      if constexpr (IsOptional<T>::value) return std::nullopt;
      throw JsonError("null value");
    }
    if (!v.typeName.empty() && v.typeName != TypeName<T>()) throw JsonError("stored type is " + v.typeName);
    return FromJson<T>(v.json);
  }
};

namespace Profile {

template <typename T>
T ConvertScalar(const Scalar& s) {
  if constexpr (IsOptional<T>::value) {
    return ConvertScalar<typename IsOptional<T>::Elem>(s);
  } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
    int64_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
    if (auto* i = std::get_if<int64_t>(&s)) {
      if (*i < lo || *i > hi) throw JsonError("value out of range");
      return static_cast<T>(*i);
    }
    if (auto* d = std::get_if<double>(&s)) return static_cast<T>(ToInt64Checked(*d, lo, hi));
    if (auto* b = std::get_if<bool>(&s)) return *b ? 1 : 0;
    if (auto* t = std::get_if<std::string>(&s)) {
      Json j = Parse(*t);
      if (!j.is_number_integer()) throw JsonError("text is not an integer");
      return FromJson<T>(j);
    }
    throw JsonError("cannot convert to an integer");
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    auto narrow = [](double d) -> T {
      if constexpr (std::is_same_v<T, float>) return ToFloatChecked(d);
      else return d;
    };
    if (auto* i = std::get_if<int64_t>(&s)) return static_cast<T>(*i);
    if (auto* d = std::get_if<double>(&s)) return narrow(*d);
    if (auto* b = std::get_if<bool>(&s)) return *b ? T(1) : T(0);
    if (auto* t = std::get_if<std::string>(&s)) {
      Json j = Parse(*t);
      if (!j.is_number()) throw JsonError("text is not a number");
      return narrow(AsDouble(j));
    }
    throw JsonError("cannot convert to a number");
  } else if constexpr (std::is_same_v<T, bool>) {
    if (auto* b = std::get_if<bool>(&s)) return *b;
    if (auto* i = std::get_if<int64_t>(&s)) return *i != 0;
    if (auto* d = std::get_if<double>(&s)) return *d != 0.0;
    if (auto* t = std::get_if<std::string>(&s)) {
      bool out = false;
      if (!ParseBool(*t, out)) throw JsonError("text is not a boolean");
      return out;
    }
    throw JsonError("cannot convert to a boolean");
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (auto* t = std::get_if<std::string>(&s)) return *t;
    if (auto* i = std::get_if<int64_t>(&s)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&s)) {
      std::string f = FormatDouble(*d);
      if (f.size() > 2 && f.compare(f.size() - 2, 2, ".0") == 0) f.resize(f.size() - 2);
      return f;
    }
    if (auto* b = std::get_if<bool>(&s)) return *b ? "True" : "False";
    if (auto* dt = std::get_if<engine::DateTime>(&s)) return dt->ToIsoString();
    if (auto* e = std::get_if<EnumValue>(&s)) return e->member;
    throw JsonError("cannot convert to text");
  } else if constexpr (std::is_same_v<T, engine::DateTime>) {
    if (auto* dt = std::get_if<engine::DateTime>(&s)) return *dt;
    if (auto* t = std::get_if<std::string>(&s)) {
      engine::DateTime d;
      if (engine::DateTime::TryParseIso(*t, d)) return d;
    }
    throw JsonError("cannot convert to a date");
  } else if constexpr (engine::NamedEnum<T>) {
    if (auto* e = std::get_if<EnumValue>(&s)) {
      if (e->typeName != engine::EnumFullName<T>()) throw JsonError("stored enumeration is " + e->typeName);
      if (auto v = engine::EnumParse<T>(e->member)) return *v;
      int64_t n = 0;
      if (!AsInt64(Parse(e->member), n)) throw JsonError("unknown member '" + e->member + "'");
      return static_cast<T>(n);
    }
    throw JsonError("cannot convert to an enumeration");
  } else {
    throw JsonError("a scalar cannot be read as " + TypeName<T>());
  }
}

}  // namespace Profile
