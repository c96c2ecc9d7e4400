#pragma once
// One game mode's quest settings: where the player starts in it.
#include "core/game_mode.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

class GameModeData {
 public:
  static void Bind();
  GameMode mode = GameMode::CRIME;
  engine::Handle<engine::Transform> playerPosition;
};
