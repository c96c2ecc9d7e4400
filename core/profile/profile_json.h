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

// Compact text with the profile's number and string rules.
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
void AppendEscaped(std::string& out, std::string_view s);

}  // namespace Profile
