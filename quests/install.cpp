#include "quests/install.h"

#include "contracts/game_mode_data.h"
#include "engine/serialization/type_registry.h"
#include "quests/boss_hit_entity.h"
#include "quests/game_event_manager.h"

// The quest engine offers itself to the other subsystems when it wakes.
void quests::Install() { engine::RegisterTypes<GameModeData, GameEventManager, BossHitEntity>(); }
