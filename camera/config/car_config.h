/*
 * Gives the Config store the document name CarConfig and loads its defaults when it wakes.
 */
#pragma once
#include "camera/config/config.h"

namespace Game::Character {

class CarConfig : public Config {
 public:
  std::string_view ClassName() const override { return "CarConfig"; }
  void LoadDefault() override;
  void Awake() override { LoadDefault(); }
};

}  // namespace Game::Character
