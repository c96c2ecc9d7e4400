/*
 * Passes a button press on to a panel manager, and registers the type, its fields and Switch by
 * name so that scene data and call lists can reach them.
 */
#include "ui/switch_panel_button.h"

#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/serialization/type_registry.h"
#include "ui/menu_panel_manager.h"

namespace Game::UI {

void SwitchPanelButton::Switch() {
  // While PanelManager is unset the scene is searched on each press; the result is not stored.
  MenuPanelManager* manager = PanelManager ? PanelManager.get() : engine::FindObjectOfType<MenuPanelManager>();
  if (!manager || !Panel) {
    engine::Log::Error(gameObject()->name() + ": no panel manager or no panel to switch to");
    return;
  }
  manager->SwitchPanel(Panel.get());
}

void SwitchPanelButton::Bind() {
  engine::RegisterType<SwitchPanelButton>("Game.UI.SwitchPanelButton")
      .Field("PanelManager", &SwitchPanelButton::PanelManager)
      .Field("Panel", &SwitchPanelButton::Panel)
      .Method("Switch", &SwitchPanelButton::Switch);
}

}  // namespace Game::UI
