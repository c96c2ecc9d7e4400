#include "quests/install.h"

#include "engine/serialization/type_registry.h"
#include "quests/boss_hit_entity.h"
#include "quests/game_event_manager.h"

void quests::Install() {
  using engine::RegisterType;
  RegisterType<GameModeData>("GameModeData")
      .Field("mode", &GameModeData::mode)
      .Field("playerPosition", &GameModeData::playerPosition);
  RegisterType<GameEventManager>("GameEventManager")
      .Field("gameModeSettings", &GameEventManager::gameModeSettings)
      .Field("MassacreTaskActive", &GameEventManager::MassacreTaskActive);
  RegisterType<BossHitEntity>("BossHitEntity").Base<HitEntity>();
}
