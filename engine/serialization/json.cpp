/*
 * Turns JSON text into a document tree by recursive descent, and turns a tree back into text. The
 * reader keeps a single cursor: the methods for strings, numbers and containers start with it on
 * the first character, leave it just past the last one on success, and on failure return false up
 * through their callers once a message is recorded. The writer recurses over the tree and hands
 * floating numbers, strings and member names to the functions in the text rules. Both sides count
 * depth from 0 at the top value, so their limits agree. Separate helpers prepare floats and
 * measure or name values.
 */
#include "engine/serialization/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Good for one document, as neither the cursor nor the error is reset. The text is a view and the
// rules a reference, so both must outlive the reader.
class Reader {
 public:
  Reader(std::string_view text, const JsonReadRules& rules) : s_(text), rules_(rules) {}

  // Space may surround the value, but nothing else may follow it: "1 2" fails with the cursor on
  // the 2.
  bool Document(Json& out) {
    SkipSpace();
    if (pos_ >= s_.size()) return Fail("the text is empty");
    if (!Value(out, 0)) return false;
    SkipSpace();
    if (pos_ < s_.size()) return Fail("unexpected text after the end of the document");
    return true;
  }
  const std::string& error() const { return error_; }

 private:
  bool Fail(const std::string& what) {
    if (!error_.empty()) return false;
    size_t line = 1, col = 1;
    for (size_t i = 0; i < pos_ && i < s_.size(); ++i) {
      if (s_[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    error_ = "line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + what;
    return false;
  }
  void SkipSpace() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }
  bool Literal(std::string_view word) {
    // Near the end of the text substr returns fewer characters, so a cut-off "tru" fails the
    // comparison instead of being read past the end.
    if (s_.substr(pos_, word.size()) != word) return Fail("unexpected character");
    pos_ += word.size();
    return true;
  }

  bool Value(Json& out, int depth) {
    // Tested before descending, which bounds the recursion. The limit itself is allowed: with
    // maxDepth 1, [1] is read, while [[1]] fails at the 1, which has depth 2.
    if (depth > rules_.maxDepth) return Fail("nesting is too deep");
    SkipSpace();
    if (pos_ >= s_.size()) return Fail("unexpected end of text");
    char c = s_[pos_];
    switch (c) {
      case '{': return Object(out, depth);
      case '[': return Array(out, depth);
      case '"': {
        std::string str;
        if (!String(str)) return false;
        out = std::move(str);
        return true;
      }
      case 't':
        if (!Literal("true")) return false;
        out = true;
        return true;
      case 'f':
        if (!Literal("false")) return false;
        out = false;
        return true;
      case 'n':
        if (!Literal("null")) return false;
        out = nullptr;
        return true;
      default:
        // Number relies on this test, because it looks at the current character without checking
        // the length first.
        if (c == '-' || (c >= '0' && c <= '9')) return Number(out);
        return Fail(std::string("unexpected character '") + c + "'");
    }
  }

  bool Object(Json& out, int depth) {
    ++pos_;  // {
    out = Json::object();
    SkipSpace();
    if (pos_ < s_.size() && s_[pos_] == '}') {
      ++pos_;
      return true;
    }
    // Members go straight onto the ordered map's list; a hash set finds repeated names, so
    // reading stays linear in the number of members.
    auto& members = static_cast<std::vector<std::pair<const std::string, Json>>&>(out.get_ref<Json::object_t&>());
    std::unordered_set<std::string> seen;
    for (;;) {
      SkipSpace();
      // This also rejects a trailing comma: after ',' the loop comes back here and finds '}'
      // instead of a quote.
      if (pos_ >= s_.size() || s_[pos_] != '"') return Fail("expected a member name in quotes");
      size_t keyPos = pos_;
      std::string key;
      if (!String(key)) return false;
      // Names are compared after their escapes are decoded, so two spellings of one name count as
      // duplicates. The cursor goes back to the opening quote so that the error points at the
      // repeated name.
      if (!seen.insert(key).second) {
        pos_ = keyPos;
        return Fail("duplicate member \"" + key + "\"");
      }
      SkipSpace();
      if (pos_ >= s_.size() || s_[pos_] != ':') return Fail("expected ':' after a member name");
      ++pos_;
      Json v;
      if (!Value(v, depth + 1)) return false;
      // The set holds its own copy of the name, so the key can be moved. Appending directly
      // bypasses the map's own search for an existing key, so the duplicate check must stay ahead
      // of this line.
      members.emplace_back(std::move(key), std::move(v));
      SkipSpace();
      if (pos_ >= s_.size()) return Fail("unexpected end of text, expected ',' or '}'");
      if (s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (s_[pos_] == '}') {
        ++pos_;
        return true;
      }
      return Fail("expected ',' or '}'");
    }
  }

  bool Array(Json& out, int depth) {
    ++pos_;  // [
    out = Json::array();
    SkipSpace();
    if (pos_ < s_.size() && s_[pos_] == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      Json v;
      // After a comma a value is required: in [1,] Value meets the ']' and reports an unexpected
      // character.
      if (!Value(v, depth + 1)) return false;
      out.push_back(std::move(v));
      SkipSpace();
      if (pos_ >= s_.size()) return Fail("unexpected end of text, expected ',' or ']'");
      if (s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (s_[pos_] == ']') {
        ++pos_;
        return true;
      }
      return Fail("expected ',' or ']'");
    }
  }

  // Picks the byte count from the code point's range; the lead byte carries the top bits and each
  // following byte six more. U+20AC takes the three-byte branch and gives E2 82 AC. Surrogates are
  // not checked here, so the caller must combine or reject them first.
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
  // Expects the cursor just after the 'u' and shifts in four bits per digit: 0041 gives 0x41. The
  // length is tested up front, so the loop can read without further checks.
  bool Hex4(uint32_t& v) {
    if (pos_ + 4 > s_.size()) return Fail("incomplete \\u escape");
    v = 0;
    for (int i = 0; i < 4; ++i) {
      char h = s_[pos_++];
      v <<= 4;
      if (h >= '0' && h <= '9') v |= static_cast<uint32_t>(h - '0');
      else if (h >= 'a' && h <= 'f') v |= static_cast<uint32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') v |= static_cast<uint32_t>(h - 'A' + 10);
      else return Fail("bad hex digit in \\u escape");
    }
    return true;
  }

  // Appends the decoded text to out, so callers pass in an empty string. Serves both string values
  // and member names.
  bool String(std::string& out) {
    ++pos_;  // "
    for (;;) {
      if (pos_ >= s_.size()) return Fail("unterminated string");
      char c = s_[pos_];
      if (c == '"') {
        ++pos_;
        return true;
      }
      // The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be
      // negative and count as control characters.
      if (static_cast<unsigned char>(c) < 0x20 && !rules_.rawControlCharacters)
        return Fail("control character inside a string");
      if (c != '\\') {
        out += c;
        ++pos_;
        continue;
      }
      ++pos_;
      if (pos_ >= s_.size()) return Fail("unterminated string");
      char e = s_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'a':
          if (!rules_.shortEscapes) return Fail("unknown escape \\a");
          out += '\a';
          break;
        case '0':
          if (!rules_.shortEscapes) return Fail("unknown escape \\0");
          out += '\0';
          break;
        case 'u': {
          uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          // A character above U+FFFF arrives as two escapes, a high half directly followed by a
          // low half. D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t lo = 0;
            if (s_.substr(pos_, 2) != "\\u") return Fail("unpaired surrogate in \\u escape");
            pos_ += 2;
            if (!Hex4(lo)) return false;
            if (lo < 0xDC00 || lo > 0xDFFF) return Fail("unpaired surrogate in \\u escape");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return Fail("unpaired surrogate in \\u escape");
          }
          AppendUtf8(out, cp);
          break;
        }
        // The escape letter is already consumed; stepping back makes the error point at it.
        default: --pos_; return Fail(std::string("unknown escape \\") + e);
      }
    }
  }

  // Walks the JSON grammar first and converts afterwards, because from_chars alone accepts forms
  // that JSON forbids, such as 01 or a bare "1.". The scan also decides the kind: a '.' or an
  // exponent makes the value floating, even for 1.0 or 1e2.
  bool Number(Json& out) {
    size_t start = pos_;
    bool isFloat = false;
    if (s_[pos_] == '-') ++pos_;
    if (pos_ >= s_.size() || !(s_[pos_] >= '0' && s_[pos_] <= '9')) return Fail("bad number");
    if (s_[pos_] == '0') {
      ++pos_;
      if (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') return Fail("bad number: leading zero");
    } else {
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
    }
    if (pos_ < s_.size() && s_[pos_] == '.') {
      isFloat = true;
      ++pos_;
      if (pos_ >= s_.size() || !(s_[pos_] >= '0' && s_[pos_] <= '9')) return Fail("bad number: no digit after '.'");
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      isFloat = true;
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      if (pos_ >= s_.size() || !(s_[pos_] >= '0' && s_[pos_] <= '9')) return Fail("bad number: no exponent digits");
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
    }
    const char* b = s_.data() + start;
    const char* e = s_.data() + pos_;
    // Integers stay exact while they fit: 9223372036854775807 is stored as signed and
    // 9223372036854775808 as unsigned, while 18446744073709551616 and -9223372036854775809 fall
    // through to the double below.
    if (!isFloat) {
      if (*b == '-') {
        int64_t v;
        auto r = std::from_chars(b, e, v);
        if (r.ec == std::errc() && r.ptr == e) {
          out = v;
          return true;
        }
      } else {
        uint64_t v;
        auto r = std::from_chars(b, e, v);
        if (r.ec == std::errc() && r.ptr == e) {
          if (v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            out = static_cast<int64_t>(v);
          else
            out = v;
          return true;
        }
      }
      // Too large for 64 bits: read as a floating value.
    }
    double d;
    auto r = std::from_chars(b, e, d);
    if (r.ptr != e || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range)) {
      pos_ = start;
      return Fail("bad number");
    }
    // On this error from_chars leaves d unset, so strtod supplies the value; 1e999 becomes
    // infinity. The temporary string gives strtod the terminating NUL that the view does not
    // promise.
    if (r.ec == std::errc::result_out_of_range) d = std::strtod(std::string(b, e).c_str(), nullptr);
    out = d;
    return true;
  }

  std::string_view s_;
  const JsonReadRules& rules_;
  size_t pos_ = 0;
  std::string error_;
};

// Does nothing in compact mode. An indent of 2 at depth 3 gives 6 spaces, and an indent of 0 still
// breaks lines.
void Newline(std::string& out, const JsonTextRules& rules, int depth) {
  if (rules.indent < 0) return;
  out += '\n';
  out.append(static_cast<size_t>(rules.indent * depth), ' ');
}

// Appends as it goes, so when the depth check throws, the text written up to that point stays in
// out.
void Write(std::string& out, const Json& v, const JsonTextRules& rules, int depth) {
  if (depth > kJsonMaxDepth) throw JsonDepthError("the value nests deeper than " + std::to_string(kJsonMaxDepth) + " levels, more than a reader accepts");
  switch (v.type()) {
    case Json::value_t::null: out += "null"; break;
    case Json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; break;
    case Json::value_t::number_integer: out += std::to_string(v.get<int64_t>()); break;
    case Json::value_t::number_unsigned: out += std::to_string(v.get<uint64_t>()); break;
    case Json::value_t::number_float: rules.writeDouble(out, v.get<double>()); break;
    case Json::value_t::string: rules.writeString(out, v.get_ref<const std::string&>()); break;
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& item : v) {
        if (!first) out += ',';
        first = false;
        Newline(out, rules, depth + 1);
        Write(out, item, rules, depth + 1);
      }
      // The closing bracket gets its own line at the array's own depth, but an empty array stays
      // [] even when indenting.
      if (!v.empty()) Newline(out, rules, depth);
      out += ']';
      break;
    }
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ',';
        first = false;
        Newline(out, rules, depth + 1);
        rules.writeString(out, it.key());
        out += rules.indent < 0 ? ":" : ": ";
        Write(out, it.value(), rules, depth + 1);
      }
      if (!v.empty()) Newline(out, rules, depth);
      out += '}';
      break;
    }
    // JSON text has no form for these kinds, so they come back from a reader as null.
    case Json::value_t::binary:
    case Json::value_t::discarded: out += "null"; break;
  }
}

}  // namespace

void AppendJsonDouble(std::string& out, double v) {
  // Non-finite values are handled first because to_chars would write bare words such as nan or
  // inf, which the reader rejects.
  if (std::isnan(v)) {
    out += "\"NaN\"";
    return;
  }
  if (std::isinf(v)) {
    out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    return;
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
  out += text;
  // The shortest text of 1.0 is 1, which would read back as an integer, so it becomes 1.0; 1e+30
  // has an 'e' and is left alone.
  if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

void AppendJsonString(std::string& out, std::string_view s) {
  static const char* hex = "0123456789abcdef";
  out += '"';
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Control characters without a short escape get two hex digits after the zeros: 0x1F ends
        // in 1f. The cast keeps UTF-8 bytes out of this branch where char is signed.
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += hex[(c >> 4) & 0xF];
          out += hex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

std::optional<Json> ParseJson(std::string_view text, std::string& error, const JsonReadRules& rules) {
  Reader r(text, rules);
  Json out;
  // On failure the partly built tree is dropped; on success the error is cleared, so a message
  // from an earlier call does not linger.
  if (!r.Document(out)) {
    error = r.error();
    return std::nullopt;
  }
  error.clear();
  return out;
}

std::string WriteJson(const Json& value, const JsonTextRules& rules) {
  std::string out;
  Write(out, value, rules, 0);
  return out;
}

void WriteJson(std::string& out, const Json& value, const JsonTextRules& rules) { Write(out, value, rules, 0); }

// Goes through decimal text to lose the float's binary tail: 0.1f cast straight to double prints
// as 0.10000000149011612, while its shortest text, 0.1, gives the double 0.1.
double FloatToJsonNumber(float v, int digits) {
  if (!std::isfinite(v)) return static_cast<double>(v);
  char buf[64];
  std::to_chars_result r;
  // The extremes skip rounding because it could push them out of float range: the largest float,
  // about 3.40282e38, becomes 3.403e38 at four digits. For other values the scientific format
  // counts digits after the point, hence digits - 1: 1.23456 at three digits gives 1.23.
  if (digits <= 0 || v == std::numeric_limits<float>::max() || v == std::numeric_limits<float>::lowest())
    r = std::to_chars(buf, buf + sizeof buf, v);
  else
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return d;
}

int JsonDepth(const Json& value) {
  // Iterative: the value may have been built deeper than the stack allows recursion.
  int deepest = 0;
  std::vector<std::pair<const Json*, int>> stack{{&value, 0}};
  while (!stack.empty()) {
    auto [v, d] = stack.back();
    stack.pop_back();
    deepest = std::max(deepest, d);
    // Iterating a scalar such as a number yields the scalar itself, so without this test it would
    // be pushed again without end. An empty container pushes nothing, so [[]] has depth 1.
    if (v->is_structured())
      for (const auto& item : *v) stack.emplace_back(&item, d + 1);
  }
  return deepest;
}

std::string JsonKindText(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    // The reader picks signed or unsigned by the size of the number, so messages treat both alike.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unknown value";
  }
}

}  // namespace engine
