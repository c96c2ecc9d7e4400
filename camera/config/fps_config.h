/*
 * Loads "Default" and "Crouch" on Awake, with parameters for a view without distance.
 */
#pragma once
#include "camera/config/config.h"

namespace Game::Character {

class FPSConfig : public Config {
 public:
  std::string_view ClassName() const override { return "FPSConfig"; }
  void LoadDefault() override;
  void Awake() override { LoadDefault(); }
};

}  // namespace Game::Character
