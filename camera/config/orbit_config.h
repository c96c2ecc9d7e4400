/*
 * Loads one mode of zoom, pan and rotation settings on Awake, replacing Config::Awake.
 */
#pragma once
#include "camera/config/config.h"

namespace Game::Character {

class OrbitConfig : public Config {
 public:
  std::string_view ClassName() const override { return "OrbitConfig"; }
  void LoadDefault() override;
  void Awake() override { LoadDefault(); }
};

}  // namespace Game::Character
