#pragma once
// A drop-down list for the immediate-mode GUI.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/rect.h"

namespace Game::Character::Utils {

class Popup {
 public:
  static inline const int popupListHash = static_cast<int>(std::hash<std::string_view>{}("PopupList"));

  // A press in the rectangle opens the list; while open, the items are a one-column selection
  // grid below it, 20 units per row, whose choice goes to listEntry; a release closes it, runs
  // the callback and returns true.
  static bool List(engine::Rect position, bool& showList, int& listEntry, std::string_view content,
                   const std::vector<std::string>& list, const std::function<void()>& callback = {});
};

}  // namespace Game::Character::Utils
