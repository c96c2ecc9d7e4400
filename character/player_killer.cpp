/*
 * Kills the player's current target body from a key or a button, in development builds only.
 * Update polls the key and calls KillPlayer, which asks PlayerManager for the body; in other
 * builds KillPlayer is empty.
 */
#include "character/player_killer.h"

#include "contracts/hit_entity.h"
#include "character/player_manager.h"
#include "core/dev/development_build.h"
#include "engine/input/input.h"
#include "engine/serialization/type_registry.h"

void PlayerKiller::Bind() {
  engine::RegisterType<PlayerKiller>("PlayerKiller")
      .Field("KillButton", &PlayerKiller::KillButton)
      .Field("KillKey", &PlayerKiller::KillKey)
      .Method("KillPlayer", &PlayerKiller::KillPlayer);
}

void PlayerKiller::Awake() {
  if (engine::GameObject* button = KillButton.get()) button->SetActive(core::kDevelopmentBuild);
}

#if GAME_DEVELOPMENT_BUILD

void PlayerKiller::Update() {
  if (engine::Input::GetKeyDown(KillKey)) KillPlayer();
}

void PlayerKiller::KillPlayer() {
  PlayerManager* pm = PlayerManager::Instance();
  // Does nothing without a manager or when PlayerAsTarget finds no current player.
  if (HitEntity* target = pm ? pm->PlayerAsTarget() : nullptr) target->Die();
}

#else

// Release builds: the key is not read and the button stays hidden.
void PlayerKiller::Update() { engine::Behaviour::Update(); }
void PlayerKiller::KillPlayer() {}

#endif
