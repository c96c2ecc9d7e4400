#include "core/profile/profile_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Profile {

std::string FormatDouble(double v) {
  // Not JSON numbers: written as strings.
  if (std::isnan(v)) return "\"NaN\"";
  if (std::isinf(v)) return v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  if (v == 0) return std::signbit(v) ? "-0.0" : "0.0";
  // Shortest digits that read back to v.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  // sci: [-]d[.ddd]e[+-]XX
  bool neg = sci[0] == '-';
  size_t epos = sci.find('e');
  std::string mant = sci.substr(neg ? 1 : 0, epos - (neg ? 1 : 0));
  int exp = std::atoi(sci.c_str() + epos + 1);
  std::string digits;
  for (char c : mant)
    if (c != '.') digits += c;
  std::string out = neg ? "-" : "";
  if (exp >= 15 || exp < -4) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
      out += '.';
      out += digits.substr(1);
    }
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    out += e;
    return out;
  }
  if (exp >= 0) {
    if (static_cast<int>(digits.size()) <= exp + 1) {
      out += digits + std::string(exp + 1 - digits.size(), '0');
    } else {
      out += digits.substr(0, exp + 1) + "." + digits.substr(exp + 1);
    }
  } else {
    out += "0." + std::string(-exp - 1, '0') + digits;
  }
  if (out.find_first_of(".eE") == std::string::npos) out += ".0";
  return out;
}

double RoundSingle(float v) {
  if (std::isnan(v) || std::isinf(v) || v == std::numeric_limits<float>::max() ||
      v == std::numeric_limits<float>::lowest())
    return static_cast<double>(v);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(v));
  return std::strtod(buf, nullptr);
}

std::string FormatSingle(float v) { return FormatDouble(RoundSingle(v)); }

void AppendEscaped(std::string& out, std::string_view s) {
  out += '"';
  static const char* hex = "0123456789abcdef";
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\0': out += "\\0"; break;
        default: out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    // Decode UTF-8 into a code point, then write UTF-16 units as \u escapes.
    uint32_t cp = 0;
    int len = 0;
    if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    }
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      cp = 0xFFFD;  // invalid byte: replacement character
      len = 1;
    }
    auto unit = [&](uint32_t u) {
      out += "\\u";
      out += hex[(u >> 12) & 15];
      out += hex[(u >> 8) & 15];
      out += hex[(u >> 4) & 15];
      out += hex[u & 15];
    };
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
    i += len;
  }
  out += '"';
}

namespace {
void AppendDouble(std::string& out, double v) { out += FormatDouble(v); }
const engine::JsonTextRules& TextRules() {
  static const engine::JsonTextRules rules{-1, &AppendDouble, &AppendEscaped};
  return rules;
}
}  // namespace

std::string Dump(const Json& value) { return engine::WriteJson(value, TextRules()); }

Json Parse(std::string_view text) {
  std::string error;
  engine::JsonReadRules rules;
  rules.shortEscapes = true;
  rules.rawControlCharacters = true;
  auto j = engine::ParseJson(text, error, rules);
  if (!j) throw JsonError(text.empty() ? "empty text" : error);
  return std::move(*j);
}

const Json* Find(const Json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

}  // namespace Profile
