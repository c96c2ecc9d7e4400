/*
 * Loads one mode with FOV, target interpolation and projection settings as soon as it awakes.
 */
#pragma once
#include "camera/config/config.h"

namespace Game::Character {

class LookAtConfig : public Config {
 public:
  std::string_view ClassName() const override { return "LookAtConfig"; }
  void LoadDefault() override;
  void Awake() override { LoadDefault(); }
};

}  // namespace Game::Character
