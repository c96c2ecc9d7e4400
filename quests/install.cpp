#include "quests/install.h"

#include "engine/serialization/type_registry.h"
#include "quests/boss_hit_entity.h"
#include "quests/game_event_manager.h"

void quests::Install() {
  engine::RegisterTypes<GameModeData, GameEventManager, BossHitEntity>();
}
