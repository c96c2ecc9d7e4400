#include "quests/install.h"

#include "contracts/i_game_event_manager.h"
#include "core/seam.h"
#include "engine/serialization/type_registry.h"
#include "quests/boss_hit_entity.h"
#include "quests/game_event_manager.h"

namespace {
class Events final : public contracts::IGameEventManager {
 public:
  IEvent* Event() override {
    GameEventManager* m = GameEventManager::instance();
    return m ? m->Event : nullptr;
  }
};
}  // namespace

void quests::Install() {
  static Events events;
  core::Seam<contracts::IGameEventManager>::Connect(&events);
  engine::RegisterTypes<GameModeData, GameEventManager, BossHitEntity>();
}
