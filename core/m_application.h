#pragma once
// App-wide state carried across scene loads: the selected level and the menu page.
#include "core/constants.h"

class MApplication {
 public:
  // Created on first use.
  static MApplication& instance() {
    static MApplication app;
    return app;
  }
  static inline int CurrentLevel = 1;
  static inline Constants::MenuState MenuState = Constants::MenuState::None;
};
