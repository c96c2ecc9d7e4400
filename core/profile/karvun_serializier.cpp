#include "core/profile/karvun_serializier.h"

#include <algorithm>
#include <cctype>

namespace Profile {

int64_t ToInt64Checked(double d, int64_t lo, int64_t hi) {
  if (std::isnan(d) || std::isinf(d)) throw JsonError("value out of range");
  double r = std::nearbyint(d);  // halves to even
  if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) throw JsonError("value out of range");
  return static_cast<int64_t>(r);
}

bool ParseBool(std::string_view s, bool& out) {
  auto trim = [](std::string_view v) {
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
    return v;
  };
  s = trim(s);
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

namespace {
// Scalars by the type names the profile writes.
bool ScalarFor(const std::string& type, const Json& c, Scalar& out) {
  if (type == "System.Int32" || type == "System.Int64" || type == "System.Int16" || type == "System.Byte" ||
      type == "System.UInt32" || type == "System.UInt64") {
    if (c.kind() == Json::Kind::Int) out = c.asInt();
    else out = c.asDouble();
    return true;
  }
  if (type == "System.Single" || type == "System.Double" || type == "System.Decimal") {
    out = c.asDouble();
    return true;
  }
  if (type == "System.Boolean") {
    out = c.asBool();
    return true;
  }
  if (type == "System.String" || type == "System.Char") {
    if (c.isNull()) return false;
    out = c.asString();
    return true;
  }
  if (type == "System.DateTime") {
    engine::DateTime d;
    if (!engine::DateTime::TryParseIso(c.asString(), d)) throw JsonError("unreadable date '" + c.asString() + "'");
    out = d;
    return true;
  }
  return false;
}

Scalar Natural(const Json& j) {
  switch (j.kind()) {
    case Json::Kind::Int: return j.asInt();
    case Json::Kind::Double: return j.asDouble();
    case Json::Kind::Bool: return j.asBool();
    case Json::Kind::String: return j.asString();
    default: throw JsonError("not a scalar");
  }
}
}  // namespace

}  // namespace Profile

Profile::Value KarvunSerializier::JSONDeserialize(std::string_view text) {
  using namespace Profile;
  Json j = Json::Parse(text);
  Value v;
  if (j.isNull()) return v;
  if (j.isObject()) {
    const Json* type = j.find("$type");
    if (type && type->kind() == Json::Kind::String) {
      v.typeName = type->asString();
      if (const Json* content = j.find("$content")) {
        if (content->isNull()) return Value{};
        if (content->kind() == Json::Kind::Array || content->isObject()) {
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
        if (content->kind() == Json::Kind::String)
          v.scalar = EnumValue{v.typeName, content->asString()};
        else if (content->kind() == Json::Kind::Int)
          v.scalar = EnumValue{v.typeName, std::to_string(content->asInt())};
        else
          v.scalar = Natural(*content);
        return v;
      }
      Json::Members m;
      for (const auto& [k, x] : j.members())
        if (k != "$type") m.emplace_back(k, x);
      v.kind = Value::Kind::Other;
      v.json = Json::Object(std::move(m));
      return v;
    }
    v.kind = Value::Kind::Other;
    v.json = j;
    return v;
  }
  if (j.isArray()) {
    v.kind = Value::Kind::Other;
    v.json = j;
    return v;
  }
  v.kind = Value::Kind::Scalar;
  v.scalar = Natural(j);
  return v;
}
