/*
 * Keeps a control's settings as an ordered list of named values and reads them back by kind. The
 * typed reads go through Require, so a missing key and a wrong kind both end in LayoutError.
 */
#include "camera/touch/layout_entry.h"

#include <cmath>

namespace Game::Character::Input {

// Replaces an existing key's value in place, which keeps its position and keeps Set from adding a
// key twice.
void LayoutEntry::Set(const std::string& key, LayoutValue v) {
  for (auto& [k, value] : values)
    if (k == key) {
      value = std::move(v);
      return;
    }
  values.emplace_back(key, std::move(v));
}

const LayoutValue* LayoutEntry::Find(const std::string& key) const {
  for (const auto& [k, value] : values)
    if (k == key) return &value;
  return nullptr;
}

const LayoutValue& LayoutEntry::Require(const std::string& key) const {
  const LayoutValue* v = Find(key);
  if (!v) throw LayoutError("missing key \"" + key + "\"");
  return *v;
}

float LayoutEntry::Float(const std::string& key) const {
  const LayoutValue& v = Require(key);
  // A whole number may have been stored as int, so both number kinds are accepted.
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
  throw LayoutError("\"" + key + "\" is not a number");
}

int LayoutEntry::Int(const std::string& key) const {
  const LayoutValue& v = Require(key);
  if (auto* i = std::get_if<int>(&v)) return *i;
  // Accepts 3.0 but refuses 3.5, NaN and infinity; the 2e9 limit keeps the cast within the range
  // of int.
  if (auto* f = std::get_if<float>(&v); f && std::isfinite(*f) && std::floor(*f) == *f && std::fabs(*f) < 2e9f) return static_cast<int>(*f);
  throw LayoutError("\"" + key + "\" is not a whole number");
}

// Numbers are not converted: 0 or 1 is refused.
bool LayoutEntry::Bool(const std::string& key) const {
  const LayoutValue& v = Require(key);
  if (auto* b = std::get_if<bool>(&v)) return *b;
  throw LayoutError("\"" + key + "\" is not true or false");
}

std::string LayoutEntry::Text(const std::string& key) const {
  const LayoutValue& v = Require(key);
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  throw LayoutError("\"" + key + "\" is not a text");
}

}  // namespace Game::Character::Input
