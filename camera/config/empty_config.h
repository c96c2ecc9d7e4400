/*
 * Gives a mode that needs no tuning a store holding just the Orthographic switch.
 */
#pragma once
#include "camera/config/config.h"

namespace Game::Character {

class EmptyConfig : public Config {
 public:
  std::string_view ClassName() const override { return "EmptyConfig"; }
  void LoadDefault() override;
  void Awake() override { LoadDefault(); }
};

}  // namespace Game::Character
