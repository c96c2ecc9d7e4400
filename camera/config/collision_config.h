/*
 * Ties a Config store to the document named CollisionConfig; its defaults are loaded on waking.
 */
#pragma once
#include "camera/config/config.h"

namespace Game::Character {

class CollisionConfig : public Config {
 public:
  std::string_view ClassName() const override { return "CollisionConfig"; }
  void LoadDefault() override;
  void Awake() override { LoadDefault(); }
};

}  // namespace Game::Character
