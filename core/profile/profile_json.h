#pragma once
// The text rules of saved profile values over the engine's JSON model: floats rounded to 7 digits,
// ".0" on whole numbers, the exponent form "E+XX", \a and \0 escapes, \u escapes above 127.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/serialization/json.h"

namespace Profile {

using Json = engine::Json;

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text with every byte sequence that is not UTF-8 replaced by U+FFFD, as it is written.
std::string ValidUtf8(std::string_view s);

// Compact text with the profile's number and string rules. Text that is not UTF-8 is written as
// U+FFFD; of member names that become equal that way the first is written.
std::string Dump(const Json& value);
// Throws JsonError on empty or malformed text.
Json Parse(std::string_view text);
// An object's member, or null.
const Json* Find(const Json& object, std::string_view name);

// Number text: invariant, shortest round trip, "E" exponent form for very large or small values,
// ".0" appended when neither ".", "e" nor "E" appears.
std::string FormatDouble(double v);
// A 32-bit float rounded to 7 significant digits (extremes, infinities and NaN unrounded), as the
// double that is written.
double RoundSingle(float v);
std::string FormatSingle(float v);
// A quoted string; characters above 127 as \u escapes of UTF-16 units, bytes that are not UTF-8
// as \ufffd.
void AppendEscaped(std::string& out, std::string_view s);

}  // namespace Profile
