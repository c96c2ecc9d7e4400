/*
 * Puts the player's component and data types into the engine's type registry in one call. A new
 * type of this group needs its header included above and its name in the list.
 */
#include "character/cheat_manager.h"
#include "character/dummy_player.h"
#include "character/install.h"
#include "character/player.h"
#include "character/player_initializer.h"
#include "character/player_killer.h"
#include "character/player_manager.h"
#include "character/player_setuper_helper.h"
#include "character/stats_manager.h"
#include "engine/serialization/type_registry.h"

void character::RegisterPlayerTypes() {
  engine::RegisterTypes<
      StatsMas,
      UpgradeList,
      StatsManager,
      Player,
      PlayerManager,
      PlayerInitializer,
      PlayerSetuperHelper,
      DummyPlayer,
      CheatManager,
      PlayerKiller>();
}
