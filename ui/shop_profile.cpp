#include "core/profile/base_profile.h"
#include "core/profile/progress_owners.h"
#include "engine/serialization/type_registry.h"
#include "ui/menu_panel_manager.h"
#include "ui/player_store_profile.h"
#include "ui/registration.h"
#include "ui/shop_manager.h"

void ShopManager::ClearBI(bool coinsOnly) {
  BaseProfile::ClearArray<int32_t>(BoughtItemsKeys);
  if (!coinsOnly) BaseProfile::ClearArray<int32_t>(GemsBoughtItemsKeys);
}

void PlayerStoreProfile::ClearLoadout() { BaseProfile::ClearValue(LoadoutKey); }

void ui::RegisterTypes() {
  engine::RegisterType<MenuPanelManager>("MenuPanelManager").Field("FirstOpen", &MenuPanelManager::FirstOpen);
  auto& o = ProgressOwners::Instance();
  o.clearBoughtItems = [](bool coinsOnly) { ShopManager::ClearBI(coinsOnly); };
  o.clearLoadout = [] { PlayerStoreProfile::ClearLoadout(); };
}
