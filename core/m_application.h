#pragma once
// App-wide state carried across scene loads: the selected level and the menu page. Created on
// first use, when the screen's sleep timeout is set to follow the system setting.
#include "core/constants.h"

class MApplication {
 public:
  static MApplication& instance();

  static int CurrentLevel() { return instance().currentLevel_; }
  static void CurrentLevel(int level) { instance().currentLevel_ = level; }
  static Constants::MenuState MenuState() { return instance().menuState_; }
  static void MenuState(Constants::MenuState state) { instance().menuState_ = state; }

 private:
  MApplication();
  int currentLevel_ = 1;
  Constants::MenuState menuState_ = Constants::MenuState::None;
};
