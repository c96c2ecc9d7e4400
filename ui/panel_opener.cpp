/*
 * Passes the stored panel to the stored manager when Open is called.
 */
#include "ui/panel_opener.h"

#include "engine/serialization/type_registry.h"

void PanelOpener::Open() {
  if (MenuPanelManager* manager = PanelManager.get()) manager->OpenPanel(Panel.get());
}

// Open is registered as a method so that it can be called by name.
void PanelOpener::Bind() {
  engine::RegisterType<PanelOpener>("PanelOpener")
      .Field("PanelManager", &PanelOpener::PanelManager)
      .Field("Panel", &PanelOpener::Panel)
      .Method("Open", &PanelOpener::Open);
}
