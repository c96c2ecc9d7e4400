#include "ui/install.h"

#include "core/seams.h"
#include "engine/serialization/type_registry.h"
#include "ui/menu_panel_manager.h"
#include "ui/player_store_profile.h"
#include "ui/shop_manager.h"

namespace ui {
namespace {
class Progress final : public core::IShopProgress {
 public:
  void ClearBI(bool coinsOnly) override { ShopManager::ClearBI(coinsOnly); }
  void ClearLoadout() override { PlayerStoreProfile::ClearLoadout(); }
};
}  // namespace

void Install() {
  engine::RegisterTypes<MenuPanelManager>();
  static Progress progress;
  core::Seam<core::IShopProgress>::Connect(&progress);
}

}  // namespace ui
