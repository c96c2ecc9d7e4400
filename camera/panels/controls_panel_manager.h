#pragma once
// Keeps one control panel shown among the panels under the game screen's controls object, one per
// ControlsType; showing goes through the UI panel manager of the same object.
#include <map>

#include "camera/panels/control_panel.h"
#include "ui/menu_panel_manager.h"

class ControlsPanelManager : public engine::Behaviour {
 public:
  static inline const char* const ControlsPath = "UI/Canvas/Game/Controls";

  // The published manager; while unset, the one on the object at ControlsPath (stored), or null
  // when there is none.
  static ControlsPanelManager* Instance();

  // Shows the panel of a type (std::out_of_range for a type without one); the panel shown already
  // is left alone.
  void SwitchPanel(ControlsType type);
  // SwitchPanel, then sub-panel subPanelIndex of a sub-panel controller.
  void SwitchSubPanel(ControlsType type, int subPanelIndex);
  // Rebuilds the map from the child panels, inactive ones included, sub-panels left out;
  // std::invalid_argument when two panels share a type.
  void SetUpPanels();
  // Rebuilds the map and gives the transform of that type's panel.
  engine::Transform* GetControlPanel(ControlsType type);
  // The first panel the menu panel manager opens, following nested panel managers; logs and
  // throws std::invalid_argument "Can't find ControlPanel component or MenuPanelManager" when
  // there is none.
  static ControlPanel* GetControlPanel(MenuPanelManager* manager);

  ControlPanel* ActivePanel() const { return activePanel.get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  MenuPanelManager* PanelManager();

  static inline engine::Handle<ControlsPanelManager> instance_;
  engine::Handle<ControlPanel> activePanel;
  std::map<ControlsType, engine::Handle<ControlPanel>> panels;
  engine::Handle<MenuPanelManager> panelManager;
};
