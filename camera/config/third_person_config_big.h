/*
 * Loads the same modes and values as ThirdPersonConfig, but Awake runs Config::Awake first, then
 * LoadDefault.
 */
#pragma once
#include "camera/config/config.h"

namespace Game::Character {

class ThirdPersonConfigBIG : public Config {
 public:
  std::string_view ClassName() const override { return "ThirdPersonConfigBIG"; }
  void LoadDefault() override;
  void Awake() override {
    Config::Awake();
    LoadDefault();
  }
};

}  // namespace Game::Character
