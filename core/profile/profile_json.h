#pragma once
// The JSON text of saved profile values: a small document model with the profile's own number
// and string rules (floats rounded to 7 digits, ".0" on whole numbers, \a and \0 escapes,
// \u escapes above 127).
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Profile {

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Json {
 public:
  enum class Kind { Null, Bool, Int, Double, String, Array, Object };
  using Members = std::vector<std::pair<std::string, Json>>;

  Json() = default;
  static Json Null() { return Json(); }
  static Json Bool(bool b);
  static Json Int(int64_t v);
  // single: written with the 32-bit float rule.
  static Json Double(double v, bool single = false);
  static Json String(std::string s);
  static Json Array(std::vector<Json> items = {});
  static Json Object(Members members = {});

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isObject() const { return kind_ == Kind::Object; }
  bool isArray() const { return kind_ == Kind::Array; }
  bool asBool() const;
  int64_t asInt() const;
  double asDouble() const;
  const std::string& asString() const;
  const std::vector<Json>& items() const;
  std::vector<Json>& items();
  const Members& members() const;
  Members& members();
  // Object member lookup; null when absent.
  const Json* find(std::string_view name) const;
  void set(std::string name, Json value);  // appends or replaces
  bool single() const { return single_; }

  // Compact text.
  std::string Dump() const;
  void DumpTo(std::string& out) const;
  // Throws JsonError on empty or malformed text.
  static Json Parse(std::string_view text);

 private:
  Kind kind_ = Kind::Null;
  bool b_ = false;
  bool single_ = false;
  int64_t i_ = 0;
  double d_ = 0;
  std::string s_;
  std::shared_ptr<std::vector<Json>> a_;
  std::shared_ptr<Members> o_;
};

// Number text: invariant, shortest round trip, "E" exponent form for very large or small values,
// ".0" appended when neither ".", "e" nor "E" appears.
std::string FormatDouble(double v);
// A 32-bit float rounded to 7 significant digits, then written as a double.
std::string FormatSingle(float v);
void AppendEscaped(std::string& out, std::string_view s);

}  // namespace Profile
