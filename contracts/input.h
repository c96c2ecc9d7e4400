#pragma once
// One per-frame input record: which record it is, whether it holds a value written in the current
// step, and whether presets may write it.
#include <variant>

#include "contracts/input_group.h"
#include "contracts/input_type.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace Game::Character::Input {

using ::InputGroup;
using ::InputType;

// Empty, a button, a float, a 2-vector or a 3-vector (a world position).
using InputValue = std::variant<std::monostate, bool, float, engine::Vector2, engine::Vector3>;

class Input {
 public:
  Input() = default;
  explicit Input(InputType type) : Type(type) {}

  bool Valid = false;
  InputType Type = InputType::Pan;
  InputValue Value;
  bool Enabled = false;

  // The value as T; a record holding another kind raises std::bad_variant_access.
  template <typename T>
  const T& Get() const {
    return std::get<T>(Value);
  }
};

}  // namespace Game::Character::Input
