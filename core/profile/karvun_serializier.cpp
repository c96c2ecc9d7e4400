/*
 * Turns stored JSON text into a Profile::Value and supplies the checked number, text and boolean
 * reads used by the header's templates. JSONDeserialize parses the text, takes "$type" and
 * "$content" apart and sorts the result into Null, Scalar or Other. As<T> then finishes the work,
 * with ConvertScalar for a Scalar and FromJson for an Other. Content that does not fit is reported
 * by JsonError, which ResolveValue catches to fall back on its default.
 */
#include "core/profile/karvun_serializier.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace Profile {

int64_t ToInt64Checked(double d, int64_t lo, int64_t hi) {
  // NaN has to be caught here, since it would pass both range comparisons below.
  if (std::isnan(d) || std::isinf(d)) throw JsonError("value out of range");
  double r = std::nearbyint(d);  // halves to even
  // The range is tested after rounding: for int32_t, 2147483647.4 becomes 2147483647 and fits,
  // while 2147483647.5 becomes 2147483648 and throws.
  if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) throw JsonError("value out of range");
  return static_cast<int64_t>(r);
}

float ToFloatChecked(double d) {
  // Beyond this a float rounds to infinity.
  constexpr double kEdge = 3.4028235677973366e38;
  // Infinities and NaN are values the profile can hold, so they pass through and only finite
  // overflow is an error.
  if (!std::isfinite(d)) return static_cast<float>(d);
  if (std::fabs(d) >= kEdge) throw JsonError("value out of range");
  // Values between the largest float and kEdge, such as 3.4028235e38, round to the largest float.
  // They are returned explicitly because casting a double outside the float range is undefined.
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return std::signbit(d) ? std::numeric_limits<float>::lowest() : std::numeric_limits<float>::max();
  return static_cast<float>(d);
}

bool ParseBool(std::string_view s, bool& out) {
  auto trim = [](std::string_view v) {
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
    return v;
  };
  s = trim(s);
  // Case is ignored, so the "True" and "False" that ConvertScalar writes as text read back. Other
  // words, and also "1", return false and leave out unchanged.
  std::string low(s);
  std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return std::tolower(c); });
  if (low == "true") {
    out = true;
    return true;
  }
  if (low == "false") {
    out = false;
    return true;
  }
  return false;
}

bool AsInt64(const Json& j, int64_t& out) {
  // Unsigned numbers are tested first because is_number_integer accepts them too.
  // 9223372036854775808 is one above the int64 maximum and returns false, after which callers read
  // it as a double.
  if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    out = static_cast<int64_t>(u);
    return true;
  }
  if (j.is_number_integer()) {
    out = j.get<int64_t>();
    return true;
  }
  return false;
}

double AsDouble(const Json& j) {
  if (!j.is_number()) throw JsonError("not a number");
  return j.get<double>();
}

double AsFloating(const Json& j) {
  if (j.is_string()) {
    const std::string& t = j.get_ref<const std::string&>();
    if (t == "Infinity") return std::numeric_limits<double>::infinity();
    if (t == "-Infinity") return -std::numeric_limits<double>::infinity();
    if (t == "NaN") return std::numeric_limits<double>::quiet_NaN();
  }
  // Any other text reaches AsDouble and throws there.
  return AsDouble(j);
}

const std::string& AsString(const Json& j) {
  if (!j.is_string()) throw JsonError("not a string");
  return j.get_ref<const std::string&>();
}

namespace {
// Scalars by the type names the profile writes.
bool ScalarFor(const std::string& type, const Json& c, Scalar& out) {
  if (type == "System.Int32" || type == "System.Int64" || type == "System.Int16" || type == "System.Byte" ||
      type == "System.UInt32" || type == "System.UInt64") {
    // The width named by the type is not checked here: 300 under "System.Byte" stays 300, and
    // ConvertScalar checks it against the type the caller asks for.
    int64_t i = 0;
    if (AsInt64(c, i)) out = i;
    else out = AsDouble(c);
    return true;
  }
  if (type == "System.Single" || type == "System.Double" || type == "System.Decimal") {
    const bool single = type == "System.Single";
    if (c.is_string()) {  // infinities and NaN
      const std::string& t = c.get_ref<const std::string&>();
      if (t == "Infinity") out = std::numeric_limits<double>::infinity();
      else if (t == "-Infinity") out = -std::numeric_limits<double>::infinity();
      else if (t == "NaN") out = std::numeric_limits<double>::quiet_NaN();
      else throw JsonError("not a number");
      return true;
    }
    // A float read as a double is the float's own value (0.1f -> 0.10000000149011612).
    out = single ? static_cast<double>(ToFloatChecked(AsDouble(c))) : AsDouble(c);
    return true;
  }
  if (type == "System.Boolean") {
    if (!c.is_boolean()) throw JsonError("not a boolean");
    out = c.get<bool>();
    return true;
  }
  if (type == "System.String" || type == "System.Char") {
    if (c.is_null()) return false;
    out = AsString(c);
    return true;
  }
  if (type == "System.DateTime") {
    engine::DateTime d;
    if (!engine::DateTime::TryParseIso(AsString(c), d)) throw JsonError("unreadable date '" + AsString(c) + "'");
    out = d;
    return true;
  }
  // False means the name is not one of the scalar types, which JSONDeserialize takes as a sign of
  // an enumeration.
  return false;
}

Scalar Natural(const Json& j) {
  int64_t i = 0;
  // Integers come before the general number test so that 6 stays an int64 and keeps its exact
  // digits; 6.5 becomes a double.
  if (AsInt64(j, i)) return i;
  if (j.is_number()) return j.get<double>();
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_string()) return j.get<std::string>();
  throw JsonError("not a scalar");
}
}  // namespace

}  // namespace Profile

Profile::Value KarvunSerializier::JSONDeserialize(std::string_view text) {
  using namespace Profile;
  Json j = Parse(text);
  Value v;
  if (j.is_null()) return v;
  if (j.is_object()) {
    // An object whose "$type" is absent or not text is handled as plain JSON further down.
    const Json* type = Find(j, "$type");
    if (type && type->is_string()) {
      v.typeName = type->get<std::string>();
      // A map's members are its entries, also one named "$content".
      const bool map = v.typeName.rfind("System.Collections.Generic.Dictionary`2", 0) == 0;
      if (const Json* content = map ? nullptr : Find(j, "$content")) {
        // A fresh Value drops the type name already read, so a typed null looks the same as a
        // plain null.
        if (content->is_null()) return Value{};
        if (content->is_array() || content->is_object()) {
          v.kind = Value::Kind::Other;
          v.json = *content;
          return v;
        }
        Scalar s;
        if (ScalarFor(v.typeName, *content, s)) {
          v.kind = Value::Kind::Scalar;
          v.scalar = std::move(s);
          return v;
        }
        // Any other named type with plain content: an enumeration member.
        v.kind = Value::Kind::Scalar;
        // The content "Hard" under "Ns.Mode" becomes an EnumValue with that member. The number 3
        // becomes the member "3", which ConvertScalar parses as a number when no member has that
        // name.
        int64_t n = 0;
        if (content->is_string())
          v.scalar = EnumValue{v.typeName, content->get<std::string>()};
        else if (AsInt64(*content, n))
          v.scalar = EnumValue{v.typeName, std::to_string(n)};
        else
          v.scalar = Natural(*content);
        return v;
      }
      v.kind = Value::Kind::Other;
      // The move ends the life of what type points to; the name survives as a copy in v.typeName.
      // "$type" is then erased so that only the members remain.
      v.json = std::move(j);
      v.json.erase("$type");
      return v;
    }
    // With typeName left empty, As<T> skips its type check and FromJson alone decides whether the
    // content fits.
    v.kind = Value::Kind::Other;
    v.json = j;
    return v;
  }
  if (j.is_array()) {
    v.kind = Value::Kind::Other;
    v.json = j;
    return v;
  }
  v.kind = Value::Kind::Scalar;
  v.scalar = Natural(j);
  return v;
}
