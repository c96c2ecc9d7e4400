#include "core/profile/profile_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Profile {

Json Json::Bool(bool b) {
  Json j;
  j.kind_ = Kind::Bool;
  j.b_ = b;
  return j;
}
Json Json::Int(int64_t v) {
  Json j;
  j.kind_ = Kind::Int;
  j.i_ = v;
  return j;
}
Json Json::Double(double v, bool single) {
  Json j;
  j.kind_ = Kind::Double;
  j.d_ = v;
  j.single_ = single;
  return j;
}
Json Json::String(std::string s) {
  Json j;
  j.kind_ = Kind::String;
  j.s_ = std::move(s);
  return j;
}
Json Json::Array(std::vector<Json> items) {
  Json j;
  j.kind_ = Kind::Array;
  j.a_ = std::make_shared<std::vector<Json>>(std::move(items));
  return j;
}
Json Json::Object(Members members) {
  Json j;
  j.kind_ = Kind::Object;
  j.o_ = std::make_shared<Members>(std::move(members));
  return j;
}

bool Json::asBool() const {
  if (kind_ != Kind::Bool) throw JsonError("not a boolean");
  return b_;
}
int64_t Json::asInt() const {
  if (kind_ == Kind::Int) return i_;
  throw JsonError("not an integer");
}
double Json::asDouble() const {
  if (kind_ == Kind::Double) return d_;
  if (kind_ == Kind::Int) return static_cast<double>(i_);
  throw JsonError("not a number");
}
const std::string& Json::asString() const {
  if (kind_ != Kind::String) throw JsonError("not a string");
  return s_;
}
const std::vector<Json>& Json::items() const {
  if (kind_ != Kind::Array) throw JsonError("not an array");
  return *a_;
}
std::vector<Json>& Json::items() {
  if (kind_ != Kind::Array) throw JsonError("not an array");
  return *a_;
}
const Json::Members& Json::members() const {
  if (kind_ != Kind::Object) throw JsonError("not an object");
  return *o_;
}
Json::Members& Json::members() {
  if (kind_ != Kind::Object) throw JsonError("not an object");
  return *o_;
}
const Json* Json::find(std::string_view name) const {
  if (kind_ != Kind::Object) return nullptr;
  for (auto& [k, v] : *o_)
    if (k == name) return &v;
  return nullptr;
}
void Json::set(std::string name, Json value) {
  auto& m = members();
  for (auto& [k, v] : m)
    if (k == name) {
      v = std::move(value);
      return;
    }
  m.emplace_back(std::move(name), std::move(value));
}

// ---- writing ----

std::string FormatDouble(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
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
    if (digits.size() > 1) out += "." + digits.substr(1);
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

std::string FormatSingle(float v) {
  if (std::isnan(v) || std::isinf(v) || v == std::numeric_limits<float>::max() ||
      v == std::numeric_limits<float>::lowest())
    return FormatDouble(static_cast<double>(v));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(v));
  return FormatDouble(std::strtod(buf, nullptr));
}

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

void Json::DumpTo(std::string& out) const {
  switch (kind_) {
    case Kind::Null: out += "null"; break;
    case Kind::Bool: out += b_ ? "true" : "false"; break;
    case Kind::Int: out += std::to_string(i_); break;
    case Kind::Double: out += single_ ? FormatSingle(static_cast<float>(d_)) : FormatDouble(d_); break;
    case Kind::String: AppendEscaped(out, s_); break;
    case Kind::Array: {
      out += '[';
      bool first = true;
      for (auto& x : *a_) {
        if (!first) out += ',';
        first = false;
        x.DumpTo(out);
      }
      out += ']';
      break;
    }
    case Kind::Object: {
      out += '{';
      bool first = true;
      for (auto& [k, v] : *o_) {
        if (!first) out += ',';
        first = false;
        AppendEscaped(out, k);
        out += ':';
        v.DumpTo(out);
      }
      out += '}';
      break;
    }
  }
}

std::string Json::Dump() const {
  std::string s;
  DumpTo(s);
  return s;
}

// ---- reading ----

namespace {
struct Parser {
  std::string_view t;
  size_t p = 0;
  int depth = 0;

  [[noreturn]] void Fail(const char* what) const {
    throw JsonError(std::string(what) + " at offset " + std::to_string(p));
  }
  void Ws() {
    while (p < t.size() && (t[p] == ' ' || t[p] == '\t' || t[p] == '\n' || t[p] == '\r')) ++p;
  }
  bool Lit(std::string_view w) {
    if (t.substr(p, w.size()) == w) {
      p += w.size();
      return true;
    }
    return false;
  }
  static void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  uint32_t Hex4() {
    if (p + 4 > t.size()) Fail("short \\u escape");
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      char c = t[p++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= c - '0';
      else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
      else Fail("bad \\u escape");
    }
    return v;
  }
  std::string Str() {
    if (p >= t.size() || t[p] != '"') Fail("expected a string");
    ++p;
    std::string out;
    while (true) {
      if (p >= t.size()) Fail("unterminated string");
      char c = t[p++];
      if (c == '"') break;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (p >= t.size()) Fail("unterminated escape");
      char e = t[p++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        case '0': out += '\0'; break;
        case 'u': {
          uint32_t u = Hex4();
          if (u >= 0xD800 && u < 0xDC00 && p + 6 <= t.size() && t[p] == '\\' && t[p + 1] == 'u') {
            p += 2;
            uint32_t lo = Hex4();
            if (lo >= 0xDC00 && lo < 0xE000) {
              u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
            } else {
              AppendUtf8(out, 0xFFFD);
              u = lo;
            }
          }
          AppendUtf8(out, u);
          break;
        }
        default: Fail("unknown escape");
      }
    }
    return out;
  }
  Json Num() {
    size_t s = p;
    if (p < t.size() && (t[p] == '-' || t[p] == '+')) ++p;
    if (Lit("Infinity")) return Json::Double(t[s] == '-' ? -INFINITY : INFINITY);
    bool isFloat = false;
    while (p < t.size()) {
      char c = t[p];
      if (c >= '0' && c <= '9') {
        ++p;
      } else if (c == '.' || c == 'e' || c == 'E' || ((c == '-' || c == '+') && (t[p - 1] == 'e' || t[p - 1] == 'E'))) {
        isFloat = true;
        ++p;
      } else {
        break;
      }
    }
    std::string txt(t.substr(s, p - s));
    if (txt.empty() || txt == "-" || txt == "+") Fail("bad number");
    if (!isFloat) {
      int64_t v = 0;
      auto r = std::from_chars(txt.data() + (txt[0] == '+' ? 1 : 0), txt.data() + txt.size(), v);
      if (r.ec == std::errc() && r.ptr == txt.data() + txt.size()) return Json::Int(v);
      // Too large for 64 bits: read as a double.
    }
    char* end = nullptr;
    double d = std::strtod(txt.c_str(), &end);
    if (end != txt.c_str() + txt.size()) Fail("bad number");
    return Json::Double(d);
  }
  Json Val() {
    if (++depth > 256) Fail("too deeply nested");
    Ws();
    if (p >= t.size()) Fail("unexpected end");
    Json out;
    char c = t[p];
    if (c == '{') {
      ++p;
      Json::Members m;
      Ws();
      if (p < t.size() && t[p] == '}') {
        ++p;
      } else {
        while (true) {
          Ws();
          std::string k = Str();
          Ws();
          if (p >= t.size() || t[p] != ':') Fail("expected ':'");
          ++p;
          Json v = Val();
          m.emplace_back(std::move(k), std::move(v));
          Ws();
          if (p < t.size() && t[p] == ',') {
            ++p;
            continue;
          }
          if (p < t.size() && t[p] == '}') {
            ++p;
            break;
          }
          Fail("expected ',' or '}'");
        }
      }
      out = Json::Object(std::move(m));
    } else if (c == '[') {
      ++p;
      std::vector<Json> items;
      Ws();
      if (p < t.size() && t[p] == ']') {
        ++p;
      } else {
        while (true) {
          items.push_back(Val());
          Ws();
          if (p < t.size() && t[p] == ',') {
            ++p;
            continue;
          }
          if (p < t.size() && t[p] == ']') {
            ++p;
            break;
          }
          Fail("expected ',' or ']'");
        }
      }
      out = Json::Array(std::move(items));
    } else if (c == '"') {
      out = Json::String(Str());
    } else if (Lit("null")) {
      out = Json::Null();
    } else if (Lit("true")) {
      out = Json::Bool(true);
    } else if (Lit("false")) {
      out = Json::Bool(false);
    } else if (Lit("NaN")) {
      out = Json::Double(NAN);
    } else {
      out = Num();
    }
    --depth;
    return out;
  }
};
}  // namespace

Json Json::Parse(std::string_view text) {
  Parser ps{text};
  ps.Ws();
  if (ps.p >= text.size()) throw JsonError("empty text");
  Json v = ps.Val();
  ps.Ws();
  if (ps.p != text.size()) ps.Fail("trailing characters");
  return v;
}

}  // namespace Profile
