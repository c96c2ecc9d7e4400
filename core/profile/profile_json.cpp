/*
 * Writes JSON values as compact text and reads them back, with its own number and string rules on
 * top of the engine's writer and reader. Dump copies the tree with repaired member names only if
 * one of them is not UTF-8, then hands it to the writer with two callbacks, one for numbers and
 * one for strings. DecodeUtf8 is the single judge of valid text, shared by the key check, the
 * cleaning and the escaping. Parse turns a reader failure into an exception.
 */
#include "core/profile/profile_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/base/log.h"

namespace Profile {

// Takes the shortest scientific form apart into digits and exponent and lays them out again.
// 1234.5 gives "1.2345e+03", so digits "12345" and exp 3, and the point goes after exp + 1 = 4
// digits.
std::string FormatDouble(double v) {
  // Not JSON numbers: written as strings.
  if (std::isnan(v)) return "\"NaN\"";
  if (std::isinf(v)) return v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  // -0.0 == 0 holds, so only signbit can keep the sign of a negative zero.
  if (v == 0) return std::signbit(v) ? "-0.0" : "0.0";
  // Shortest digits that read back to v.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  // to_chars writes no terminating null, so res.ptr marks the end.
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
  // Plain notation covers exponents -4 to 14: 0.0001 stays as it is, while 0.00001 becomes "1E-05"
  // and 1e15 becomes "1E+15".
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
    // All digits lie before the point, so zeros fill the rest: 1500 has digits "15" and exp 3,
    // giving "1500" and then ".0" below.
    if (static_cast<int>(digits.size()) <= exp + 1) {
      out += digits + std::string(exp + 1 - digits.size(), '0');
    } else {
      out += digits.substr(0, exp + 1) + "." + digits.substr(exp + 1);
    }
  } else {
    // 0.0025 has digits "25" and exp -3, so two zeros come first.
    out += "0." + std::string(-exp - 1, '0') + digits;
  }
  if (out.find_first_of(".eE") == std::string::npos) out += ".0";
  return out;
}

// "%.6e" keeps one digit before the point and six after it, seven in all: 0.1f widens to
// 0.10000000149... and comes back as 0.1. The largest and lowest floats skip this, since rounding
// would turn them into a different number.
double RoundSingle(float v) {
  if (std::isnan(v) || std::isinf(v) || v == std::numeric_limits<float>::max() ||
      v == std::numeric_limits<float>::lowest())
    return static_cast<double>(v);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(v));
  return std::strtod(buf, nullptr);
}

std::string FormatSingle(float v) { return FormatDouble(RoundSingle(v)); }

namespace {
constexpr uint32_t kReplacement = 0xFFFD;

// Decodes the UTF-8 sequence at s[i]: its code point and length. An invalid sequence gives
// U+FFFD and the length of its longest valid start (at least 1), so surrogates, code points
// above U+10FFFF and overlong forms never decode.
size_t DecodeUtf8(std::string_view s, size_t i, uint32_t& cp) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  // C0 and C1 could only start overlong forms and F5 to FF would pass U+10FFFF, so they fall to
  // the last branch.
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    cp = c & 0x1Fu;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    cp = c & 0x0Fu;
    // After E0 or F0 a low second byte would be overlong; after ED a high one would be a
    // surrogate, and after F4 it would pass U+10FFFF.
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    cp = c & 0x07u;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    cp = kReplacement;
    return 1;
  }
  for (size_t k = 1; k < len; ++k) {
    const unsigned char min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
    // The offending byte is not consumed: E2 82 41 gives one U+FFFD of length 2, and 41 is then
    // read as "A".
    if (i + k >= s.size() || byte(i + k) < min || byte(i + k) > max) {
      cp = kReplacement;
      return k;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3Fu);
  }
  return len;
}

bool IsValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = 0;
    size_t n = DecodeUtf8(s, i, cp);
    // A genuine U+FFFD in the text is valid. Length 3 alone doesn't prove it, as a cut four-byte
    // sequence can also return 3, so the bytes are compared too.
    if (cp == kReplacement && !(n == 3 && s.substr(i, 3) == "\xEF\xBF\xBD")) return false;
    i += n;
  }
  return true;
}

std::string CleanUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = 0;
    size_t n = DecodeUtf8(s, i, cp);
    if (cp == kReplacement) out += "\xEF\xBF\xBD";
    else out.append(s.substr(i, n));
    i += n;
  }
  return out;
}

// Looks at member names at every depth; invalid string values don't count, because AppendEscaped
// replaces those while writing.
bool HasInvalidKey(const Json& j) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!IsValidUtf8(it.key()) || HasInvalidKey(it.value())) return true;
  } else if (j.is_array()) {
    for (const auto& x : j)
      if (HasInvalidKey(x)) return true;
  }
  return false;
}

// The value with member names made valid UTF-8; of names that become equal the first is kept.
Json CleanKeys(const Json& j) {
  if (j.is_object()) {
    Json out = Json::object();
    for (auto it = j.begin(); it != j.end(); ++it) {
      std::string key = CleanUtf8(it.key());
      // Tested on the cleaned name: "a\xFF" and "a\xFE" both become "a" plus U+FFFD, and assigning
      // again would overwrite the first.
      if (out.contains(key)) {
        engine::Log::Warning("Profile value: two member names are the same once their invalid UTF-8 is replaced; the "
                             "later member is not written");
        continue;
      }
      out[key] = CleanKeys(it.value());
    }
    return out;
  }
  if (j.is_array()) {
    Json out = Json::array();
    for (const auto& x : j) out.push_back(CleanKeys(x));
    return out;
  }
  return j;
}
}  // namespace

void AppendEscaped(std::string& out, std::string_view s) {
  out += '"';
  static const char* hex = "0123456789abcdef";
  auto unit = [&](uint32_t u) {
    out += "\\u";
    out += hex[(u >> 12) & 15];
    out += hex[(u >> 8) & 15];
    out += hex[(u >> 4) & 15];
    out += hex[u & 15];
  };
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
        // Other control characters go out raw, which is why Parse turns on rawControlCharacters.
        default: out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    // UTF-16 units as \u escapes; bytes that are not UTF-8 as U+FFFD.
    uint32_t cp = 0;
    i += DecodeUtf8(s, i, cp);
    // Code points above U+FFFF need a surrogate pair: U+1F600 leaves 0xF600, whose upper bits give
    // d83d and lower ten bits de00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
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

std::string ValidUtf8(std::string_view s) { return CleanUtf8(s); }

std::string Dump(const Json& value) {
  if (HasInvalidKey(value)) return engine::WriteJson(CleanKeys(value), TextRules());
  return engine::WriteJson(value, TextRules());
}

Json Parse(std::string_view text) {
  std::string error;
  engine::JsonReadRules rules;
  rules.shortEscapes = true;
  rules.rawControlCharacters = true;
  auto j = engine::ParseJson(text, error, rules);
  if (!j) throw JsonError(text.empty() ? "empty text" : error);
  return std::move(*j);
}

// The result points into the object, so it must not outlive it or a change that removes the
// member. A value that is not an object gives null too.
const Json* Find(const Json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

}  // namespace Profile
