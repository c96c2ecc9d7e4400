#pragma once
// JSON text for documents and serialized object graphs: a document model (nlohmann's ordered
// object, members keep their order), a strict reader that reports line and column, and a writer
// whose number and string text can be replaced.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// The deepest nesting the reader accepts by default and the writer produces (the top value is
// depth 0, a member of the top object depth 1, ...).
inline constexpr int kJsonMaxDepth = 256;

// Thrown by WriteJson for a value nested deeper than kJsonMaxDepth, whose text could not be read.
class JsonDepthError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct JsonReadRules {
  // Also accept the escapes \a (bell) and \0 (NUL) inside strings.
  bool shortEscapes = false;
  // Also accept unescaped control characters inside strings.
  bool rawControlCharacters = false;
  // Deeper nesting is refused rather than risking the stack.
  int maxDepth = kJsonMaxDepth;
};

// Default number and string text.
// A floating value as the shortest text that reads back to the same double; ".0" is appended when
// the text has no ".", "e" or "E", so a reader can tell it from an integer. Infinities and NaN,
// which JSON cannot hold, are written as the strings "Infinity", "-Infinity" and "NaN".
void AppendJsonDouble(std::string& out, double v);
// A quoted string with the RFC 8259 escapes (other control characters as \u00XX); UTF-8 as is.
void AppendJsonString(std::string& out, std::string_view s);

struct JsonTextRules {
  int indent = -1;  // spaces per level; -1: compact, no whitespace
  void (*writeDouble)(std::string& out, double v) = &AppendJsonDouble;
  void (*writeString)(std::string& out, std::string_view s) = &AppendJsonString;
};

// Parses text; on failure returns nothing and sets error to "line L, column C: <what>".
std::optional<Json> ParseJson(std::string_view text, std::string& error, const JsonReadRules& rules = {});
// Throws JsonDepthError for values nested deeper than kJsonMaxDepth.
std::string WriteJson(const Json& value, const JsonTextRules& rules = {});
void WriteJson(std::string& out, const Json& value, const JsonTextRules& rules = {});

// A float as the JSON number a reader turns back into the same float. digits = 0: the shortest
// decimal text of the float; digits > 0: rounded to that many significant digits (the largest and
// smallest floats, infinities and NaN are kept as they are).
double FloatToJsonNumber(float v, int digits = 0);

// The nesting depth of a value: 0 for a scalar or an empty container, 1 for [1], ...
int JsonDepth(const Json& value);

// Short description of a value's kind for error texts ("a string", "an array", ...).
std::string JsonKindText(const Json& v);

}  // namespace engine
