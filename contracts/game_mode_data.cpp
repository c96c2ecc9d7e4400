/*
 * Registers the mode and start position fields under their names with the type registry.
 */
#include "contracts/game_mode_data.h"

#include "engine/serialization/type_registry.h"

void GameModeData::Bind() {
  engine::RegisterType<GameModeData>("GameModeData")
      .Field("mode", &GameModeData::mode)
      .Field("playerPosition", &GameModeData::playerPosition);
}
