#pragma once
// One control's entry of a touch layout: named values in order, and the typed reads a control
// uses to take its settings back. A read of a missing key or of a value of another kind throws
// LayoutError naming the key.
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Game::Character::Input {

class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using LayoutValue = std::variant<bool, int, float, std::string>;

class LayoutEntry {
 public:
  std::vector<std::pair<std::string, LayoutValue>> values;

  void Set(const std::string& key, LayoutValue v);
  bool Has(const std::string& key) const { return Find(key) != nullptr; }
  // Numbers read as float or int (an int must be whole).
  float Float(const std::string& key) const;
  int Int(const std::string& key) const;
  bool Bool(const std::string& key) const;
  std::string Text(const std::string& key) const;

 private:
  const LayoutValue* Find(const std::string& key) const;
  const LayoutValue& Require(const std::string& key) const;
};

}  // namespace Game::Character::Input
