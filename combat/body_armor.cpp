/*
 * Runs the player's armour gauge and the use of armour and health kits from the shop stock. Damage
 * goes through Change, which puts on the next stocked armour when the gauge is empty or hides the
 * bar when none is left. The gauge value is stored on disable and read back on enable, while stock
 * lives in the shop and is announced to the equipment display at each write.
 */
#include "contracts/character_stat_display.h"
#include "contracts/hit_entity.h"
#include "contracts/i_player.h"
#include "contracts/i_player_interactions_manager.h"
#include "combat/body_armor_manager.h"
#include "combat/pick_up_manager.h"
#include "core/profile/base_profile.h"
#include "engine/scene/game_object.h"
#include "engine/serialization/type_registry.h"
#include "contracts/game_item.h"
#include "contracts/player_equipment_item_display.h"
#include "contracts/i_shop_manager.h"

namespace {
contracts::IPlayer* CurrentPlayer() {
  return core::Seam<contracts::IPlayerInteractionsManager>::Get().CurrentPlayer();
}
}  // namespace

int BodyArmorManager::Stock(GameItem* item) {
  contracts::IShopManager* shop = core::Seam<contracts::IShopManager>::Find();
  // A null item or an absent shop reads as zero stock, so the callers' "above zero" checks cover
  // those cases too.
  return item && shop ? shop->GetBIValue(item->ID, item->ShopVariables.gemPrice) : 0;
}

void BodyArmorManager::SetStock(GameItem* item, int value) {
  contracts::IShopManager* shop = core::Seam<contracts::IShopManager>::Find();
  if (!item || !shop) return;
  shop->SetBIValue(item->ID, value, item->ShopVariables.gemPrice);
  PlayerEquipmentItemDisplay::CallEvent(item, value);
}

// Callers must check first that stock is above zero; with an empty stock this would write -1.
void BodyArmorManager::UseOne() {
  GameItem* item = combat::PickUpItem(&PickUpManager::BodyArmorGameItem);
  SetStock(item, Stock(item) - 1);
  BodyArmor.Change(BodyArmor.Max);
}

bool BodyArmorManager::IsWorn() const {
  CharacterStatDisplay* bar = BodyArmor.StatDisplay.get();
  return bar ? bar->gameObject()->activeSelf() : worn_;
}

void BodyArmorManager::EnableSlider(bool value) {
  // Asking for the current state does nothing, so enabling twice does not spend a second armour.
  if (IsWorn() == value) return;
  worn_ = value;
  if (CharacterStatDisplay* bar = BodyArmor.StatDisplay.get()) bar->gameObject()->SetActive(value);
  if (value && Stock(combat::PickUpItem(&PickUpManager::BodyArmorGameItem)) > 0) UseOne();
}

void BodyArmorManager::Change(float amount) {
  BodyArmor.Change(amount);
  if (BodyArmor.Current > 0) return;
  // With one armour in stock it is spent and the bar stays; with none the bar goes off.
  if (Stock(combat::PickUpItem(&PickUpManager::BodyArmorGameItem)) <= 0)
    EnableSlider(false);
  else
    UseOne();
}

void BodyArmorManager::ResurrectBodyArmor() {
  if (BodyArmor.Max <= BodyArmor.Current) return;
  if (Stock(combat::PickUpItem(&PickUpManager::BodyArmorGameItem)) <= 0) return;
  UseOne();
}

void BodyArmorManager::ResurrectHealth() {
  contracts::IPlayer* player = CurrentPlayer();
  // Full health or no player returns before the stock is touched, so no kit is wasted.
  if (!player || player->Entity()->Health.Current >= player->MaxHealth()) return;
  GameItem* kit = combat::PickUpItem(&PickUpManager::HealthKitGameItem);
  const int stock = Stock(kit);
  if (stock <= 0) return;
  SetStock(kit, stock - 1);
  player->AddHealth(player->MaxHealth());
}

void BodyArmorManager::Awake() { SceneSingleton::Awake(); }

void BodyArmorManager::OnDestroy() { SceneSingleton::OnDestroy(); }

void BodyArmorManager::OnEnable() {
  if (keepAmountOnce_) {
    // Cleared after one use, so later enables read the stored amount again.
    keepAmountOnce_ = false;
    return;
  }
  BodyArmor.Current = BaseProfile::ResolveValue<float>(BodyArmorKey, 0.0f);
}

void BodyArmorManager::OnDisable() { BaseProfile::StoreValue<float>(BodyArmor.Current, BodyArmorKey); }

void BodyArmorManager::Start() {
  contracts::IPlayer* player = CurrentPlayer();
  BodyArmor.Setup(BodyArmor.Current, player ? player->MaxHealth() : BodyArmor.Max);
  if (BodyArmor.Current > 0) {
    // Set directly, since EnableSlider would also take an armour from stock.
    worn_ = true;
    if (CharacterStatDisplay* bar = BodyArmor.StatDisplay.get()) bar->gameObject()->SetActive(true);
  }
}

void BodyArmorManager::Bind() {
  engine::RegisterType<BodyArmorManager>("BodyArmorManager").Field("BodyArmor", &BodyArmorManager::BodyArmor);
}
