/*
 * Loads one mode of zoom, rotation and map movement settings when Awake calls LoadDefault.
 */
#pragma once
#include "camera/config/config.h"

namespace Game::Character {

class RTSConfig : public Config {
 public:
  std::string_view ClassName() const override { return "RTSConfig"; }
  void LoadDefault() override;
  void Awake() override { LoadDefault(); }
};

}  // namespace Game::Character
