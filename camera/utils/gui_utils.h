#pragma once
// Immediate-mode editor rows of the configuration store's live editor: a label column 130 wide
// and a control; each returns whether the value changed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace Game::Character::Utils {

class GUIUtils {
 public:
  static inline float labelMaxWidth = 130.0f;

  // A slider; the result is clamped to [min, max].
  static bool SliderEdit(std::string_view label, float min, float max, float& value);
  // The int form (its label has no fixed width).
  static bool SliderEdit(std::string_view label, int min, int max, int& value);
  static bool Toggle(std::string_view label, bool& value);
  static bool String(std::string_view label, std::string& value);
  // One text field per component, parsed as floats (see ParseComponents); changed when the
  // squared distance between old and new value is at least 1e-10.
  static bool Vector2(std::string_view label, engine::Vector2& value);
  static bool Vector3(std::string_view label, engine::Vector3& value);
  // A full-width box of that height.
  static void Separator(std::string_view label, float height);
  // Draw nothing.
  static bool Selection(std::string_view label, const std::vector<std::string>& labels, int& value) { return false; }
  template <typename E>
  static std::optional<E> EnumSelection(std::string_view label, E value, bool& changed) {
    changed = false;
    return std::nullopt;
  }

  // Parses the texts into values in order; at the first text that is not a float the rest keep
  // their old values. The number of values parsed.
  static int ParseComponents(const std::vector<std::string>& texts, float* values);
};

}  // namespace Game::Character::Utils
