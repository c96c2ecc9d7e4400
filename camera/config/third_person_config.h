/*
 * Loads twelve modes on Awake from shared defaults plus per-mode edits, skipping Config::Awake.
 */
#pragma once
#include "camera/config/config.h"

namespace Game::Character {

class ThirdPersonConfig : public Config {
 public:
  std::string_view ClassName() const override { return "ThirdPersonConfig"; }
  void LoadDefault() override;
  void Awake() override { LoadDefault(); }
};

}  // namespace Game::Character
