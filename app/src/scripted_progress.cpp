/*
 * Polls five virtual buttons once per frame and applies each press through the game's own
 * managers. Start must first see to it that the interaction manager holds an initialized player,
 * because Update reads the player from there again each frame. The buttons are tested
 * independently, so several pressed in one frame all act, with Die last. The two static lookups
 * keep no state, and the kill without targets relies on one of them.
 */
#include "app/src/scripted_progress.h"

#include <string>

#include "contracts/controls.h"
#include "contracts/hit_entity.h"
#include "character/level_manager.h"
#include "character/player.h"
#include "character/player_ability_manager.h"
#include "character/player_info_manager.h"
#include "character/player_interactions_manager.h"
#include "combat/base_status_npc.h"
#include "combat/entity_manager.h"
#include "engine/base/log.h"
#include "contracts/game_item_ability.h"
#include "ui/items_manager.h"

namespace app {

int ScriptedProgress::ActiveAbility(int slot) {
  if (slot < 0 || slot >= PlayerAbilityManager::ActiveSlots) return 0;
  // The range check above has to come first, since a negative slot cast to size_t would become a
  // huge index.
  GameItemAbility* a = PlayerAbilityManager::ActiveAbilities[static_cast<size_t>(slot)];
  return a ? a->ID : 0;
}

BaseStatusNPC* ScriptedProgress::NearestLivingNpc(engine::Vector3 from) {
  BaseStatusNPC* best = nullptr;
  float bestDistance = 0;
  for (const auto& h : EntityManager::Instance()->Enemies()) {
    // The cast also yields null for registry entries of another type, and these are skipped.
    auto* npc = dynamic_cast<BaseStatusNPC*>(h.get());
    if (!npc || npc->IsDead() || !npc->gameObject()->activeInHierarchy()) continue;
    float d = (npc->transform()->position() - from).magnitude();
    // The first candidate is taken without comparing, so the initial distance of 0 never wins. On
    // a tie the earlier entry stays.
    if (!best || d < bestDistance) {
      best = npc;
      bestDistance = d;
    }
  }
  return best;
}

void ScriptedProgress::Start() {
  PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance();
  // A player that is already set is kept; the scene is searched only when the handle is empty.
  if (pim && !pim->Player) pim->Player = engine::FindObjectOfType<Player>();
  // The test scenes have no initializer: the player's set-up reads its statistics here.
  if (Player* p = pim ? pim->Player.get() : nullptr)
    if (!p->Initialized()) p->Initialization(true, true);
}

void ScriptedProgress::Update() {
  PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance();
  Player* player = pim ? pim->Player.get() : nullptr;
  if (Controls::GetButtonDown("Earn")) {
    if (PlayerInfoManager* info = PlayerInfoManager::Instance()) {
      info->ChangeInfoValue(PlayerInfoType::Money, Money, true);
      info->ChangeInfoValue(PlayerInfoType::Gems, Gems, false);
    }
    if (LevelManager* levels = LevelManager::Instance()) levels->AddExperience(Experience, true);
  }
  if (Controls::GetButtonDown("Kill")) {
    if (!Targets.empty()) {
      // Goes in list order and stops after one kill per press, passing over dead or vanished
      // targets. Once all are dead a press does nothing, as the nearest NPC is sought only for an
      // empty list.
      for (const auto& t : Targets)
        if (t && !t->IsDead()) {
          t->Die(player);
          break;
        }
    } else if (player) {
      if (BaseStatusNPC* npc = NearestLivingNpc(player->transform()->position())) {
        engine::Log::Info("ScriptedProgress: takes down '" + npc->gameObject()->name() + "' worth " +
                          std::to_string(static_cast<int>(npc->ExperienceForAKill)) + " experience");
        // The damage is one more than the health left, so 80 health receives 81. The hit point
        // lies 1.4 above the NPC's position.
        npc->OnHit(DamageType::Bullet, player, npc->Health.Current + 1, npc->transform()->position() + engine::Vector3(0, 1.4f, 0),
                   engine::Vector3(0, 0, 1), 0);
      } else
        engine::Log::Error("ScriptedProgress: no living NPC to take down");
    }
  }
  if (Controls::GetButtonDown("Equip")) {
    ItemsManager* items = ItemsManager::Instance();
    // A null item casts to null, so a missing manager, an unknown ID and an item of another kind
    // all end in the error below.
    auto* ability = dynamic_cast<GameItemAbility*>(items ? items->GetItem(AbilityID) : nullptr);
    if (ability)
      PlayerAbilityManager::AddAbility(ability, AbilitySlot);
    else
      engine::Log::Error("ScriptedProgress: item " + std::to_string(AbilityID) + " is no ability");
  }
  if (Controls::GetButtonDown("Upgrades") && UpgradeScreen) UpgradeScreen->SetActive(true);
  if (Controls::GetButtonDown("Die") && player) {
    player->Die();
  }
}

}  // namespace app
