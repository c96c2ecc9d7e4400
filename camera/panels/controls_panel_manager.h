#pragma once
// Keeps one control panel shown among the panels under the game screen's controls object, one per
// ControlsType; showing goes through the menu panel manager of the same object.
#include <map>

#include "camera/panels/control_panel.h"
#include "contracts/i_controls_panel_manager.h"
#include "contracts/i_menu_panel_manager.h"
#include "core/scene_singleton.h"

class ControlsPanelManager : public core::SceneSingleton<ControlsPanelManager>,
                             public contracts::IControlsPanelManager {
 public:
  static inline const char* const ControlsPath = "UI/Canvas/Game/Controls";

  // The live manager (on the object at ControlsPath), or null.
  static ControlsPanelManager* Instance() { return Find(); }

  // Shows the panel of a type (std::out_of_range for a type without one); the panel shown already
  // is left alone.
  void SwitchPanel(ControlsType type) override;
  // SwitchPanel, then sub-panel subPanelIndex of a sub-panel controller.
  void SwitchSubPanel(ControlsType type, int subPanelIndex) override;
  // Rebuilds the map from the child panels, inactive ones included, sub-panels left out;
  // std::invalid_argument when two panels share a type.
  void SetUpPanels();
  // Rebuilds the map and gives the transform of that type's panel.
  engine::Transform* GetControlPanel(ControlsType type) override;
  // The first panel the menu panel manager opens, following nested panel managers; logs and
  // throws std::invalid_argument "Can't find ControlPanel component or MenuPanelManager" when
  // there is none.
  static ControlPanel* GetControlPanel(contracts::IMenuPanelManager* manager);

  ControlPanel* ActivePanel() const { return activePanel.get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  contracts::IMenuPanelManager* PanelManager();

  engine::Handle<ControlPanel> activePanel;
  std::map<ControlsType, engine::Handle<ControlPanel>> panels;
  engine::Handle<contracts::IMenuPanelManager> panelManager;
};
