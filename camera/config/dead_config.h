/*
 * Fills the single mode "Default" through LoadDefault on Awake, without running Config::Awake.
 */
#pragma once
#include "camera/config/config.h"

namespace Game::Character {

class DeadConfig : public Config {
 public:
  std::string_view ClassName() const override { return "DeadConfig"; }
  void LoadDefault() override;
  void Awake() override { LoadDefault(); }
};

}  // namespace Game::Character
