/*
 * Loads one mode of view, turn and move values on Awake, bypassing Config::Awake.
 */
#pragma once
#include "camera/config/config.h"

namespace Game::Character {

class DebugConfig : public Config {
 public:
  std::string_view ClassName() const override { return "DebugConfig"; }
  void LoadDefault() override;
  void Awake() override { LoadDefault(); }
};

}  // namespace Game::Character
