/*
 * Makes the UI and item types known to the engine's type registry and connects the shop-progress
 * service to its seam. Each registration ties a text name to a type and its fields to member
 * pointers. A field that is not listed here, or in the type's own Bind, is not registered. Item
 * types are registered from the base down, and the seam is connected last.
 */
#include "ui/install.h"

#include "core/seams.h"
#include "engine/serialization/type_registry.h"
#include "ui/danger_indicator.h"
#include "contracts/game_item_ability.h"
#include "contracts/game_item_accessory.h"
#include "contracts/game_item_ammo.h"
#include "ui/in_game_log_manager.h"
#include "ui/items_manager.h"
#include "ui/level_uped_button.h"
#include "ui/localization_manager.h"
#include "ui/menu_panel_manager.h"
#include "ui/mini_map.h"
#include "ui/ui_game.h"
#include "contracts/player_store_profile.h"
#include "ui/shop_manager.h"
#include "contracts/stuff_helper.h"
#include "ui/stuff_manager.h"
#include "ui/switch_panel_button.h"
#include "contracts/palette_color.h"
#include "ui/panel_opener.h"
#include "ui/tab_controller.h"

namespace ui {
namespace {
// Forwards the shop-progress calls to static functions of the shop manager and the player's store
// profile. It holds no state, so one instance serves every caller.
class Progress final : public core::IShopProgress {
 public:
  void ClearBI(bool coinsOnly) override { ShopManager::ClearBI(coinsOnly); }
  void ClearLoadout() override { PlayerStoreProfile::ClearLoadout(); }
};
}  // namespace

// Has to run before anything looks these types up by name or asks the seam for shop progress.
void Install() {
  // These types describe themselves in a static Bind of their own, so their fields are listed
  // there and not here.
  engine::RegisterTypes<MenuPanelManager, PanelOpener, LevelUpedButton>();
  engine::RegisterTypes<Game::UI::SwitchPanelButton>();
  engine::RegisterType<UIGame>("UIGame");
  // Only the tunable fields are listed. The active flag and the phase are private running state
  // and start from their defaults.
  engine::RegisterType<DangerIndicator>("DangerIndicator")
      .Field("Panel", &DangerIndicator::Panel)
      .Field("MinAlpha", &DangerIndicator::MinAlpha)
      .Field("MaxAlpha", &DangerIndicator::MaxAlpha)
      .Field("Duration", &DangerIndicator::Duration);
  engine::RegisterType<MiniMap>("MiniMap").Field("UserMark", &MiniMap::UserMark).Field("PlayerObject", &MiniMap::PlayerObject);
  // The registered name differs from the C++ name ShopVariablesData. It is registered ahead of
  // GameItem, whose ShopVariables field is listed next.
  engine::RegisterType<GameItem::ShopVariablesData>("GameItem+ShopVariables")
      .Field("gemPrice", &GameItem::ShopVariablesData::gemPrice)
      .Field("Name", &GameItem::ShopVariablesData::Name)
      .Field("MaxAmount", &GameItem::ShopVariablesData::MaxAmount)
      .Field("PerStackAmount", &GameItem::ShopVariablesData::PerStackAmount)
      .Field("InstantEquip", &GameItem::ShopVariablesData::InstantEquip);
  engine::RegisterType<GameItem>("GameItem").Field("ID", &GameItem::ID).Field("ShopVariables", &GameItem::ShopVariables);
  // Base links the ability to GameItem, so ID and ShopVariables are not listed again.
  engine::RegisterType<GameItemAbility>("GameItemAbility")
      .Base<GameItem>()
      .Field("IsActive", &GameItemAbility::IsActive)
      .Field("RelatedSkins", &GameItemAbility::RelatedSkins);
  engine::RegisterType<GameItemAmmo>("GameItemAmmo").Base<GameItem>().Field("AmmoType", &GameItemAmmo::AmmoType);
  engine::RegisterType<GameItemSkin>("GameItemSkin").Base<GameItem>().Field("OccupiedSlots", &GameItemSkin::OccupiedSlots);
  // The chain is two deep: an accessory is a skin, which is an item. Each base is registered above
  // the type that names it.
  engine::RegisterType<GameItemAccessory>("GameItemAccessory")
      .Base<GameItemSkin>()
      .Field("ModelTemplate", &GameItemAccessory::ModelTemplate)
      .Field("HideInVehicles", &GameItemAccessory::HideInVehicles)
      .Field("ExceptVehicles", &GameItemAccessory::ExceptVehicles);
  engine::RegisterType<ItemsDataBase>("ItemsDataBase").Field("Items", &ItemsDataBase::Items);
  engine::RegisterType<ItemsManager>("ItemsManager").Field("DatabasePath", &ItemsManager::DatabasePath);
  engine::RegisterType<LocalizationManager>("LocalizationManager").Field("LocalizationOn", &LocalizationManager::LocalizationOn);
  engine::RegisterType<InGameLogManager::MessagePreset>("InGameLogManager+MessagePreset")
      .Field("type", &InGameLogManager::MessagePreset::type)
      .Field("format", &InGameLogManager::MessagePreset::format)
      .Field("color", &InGameLogManager::MessagePreset::color);
  // The presets list holds MessagePreset elements, whose type is registered just before.
  engine::RegisterType<InGameLogManager>("InGameLogManager")
      .Field("presets", &InGameLogManager::presets)
      .Field("MaxLines", &InGameLogManager::MaxLines);
  engine::RegisterType<StuffManager>("StuffManager");
  StuffHelper::Bind();
  engine::RegisterType<PaletteColor>("PaletteColor").Field("color", &PaletteColor::color);
  engine::RegisterType<TabController>("TabController");
  // Static, because the seam is handed its address and the object must outlive this call; a plain
  // local would leave a dangling pointer.
  static Progress progress;
  core::Seam<core::IShopProgress>::Connect(&progress);
}

}  // namespace ui
