/*
 * Loads "Default" and "Glide" on Awake, from the parameter list shared with CarConfig.
 */
#pragma once
#include "camera/config/config.h"

namespace Game::Character {

class FlyConfig : public Config {
 public:
  std::string_view ClassName() const override { return "FlyConfig"; }
  void LoadDefault() override;
  void Awake() override { LoadDefault(); }
};

}  // namespace Game::Character
