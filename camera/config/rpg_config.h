/*
 * Loads "Default" and "Interior" on Awake, both from one list of zoom and angle values.
 */
#pragma once
#include "camera/config/config.h"

namespace Game::Character {

class RPGConfig : public Config {
 public:
  std::string_view ClassName() const override { return "RPGConfig"; }
  void LoadDefault() override;
  void Awake() override { LoadDefault(); }
};

}  // namespace Game::Character
