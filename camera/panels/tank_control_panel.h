#pragma once
// Tanks: the reload indicator the gun controller fills and a get-out button shown once the get-in
// animation has played.
#include "camera/panels/control_panel.h"
#include "core/scene_singleton.h"
#include "engine/ui/graphic.h"

class TankControlPanel : public core::SceneSingleton<TankControlPanel, ControlPanel> {
 public:
  engine::Handle<engine::Image> ReloadIndicator;
  engine::Handle<engine::GameObject> GetOutButton;
  float GetInAnimationLength = 0.0f;

  // The panel once it woke; before that throws std::runtime_error "TankControlPanel is not
  // initialized".
  static TankControlPanel* Instance() { return &Require("TankControlPanel"); }

  void OnOpen() override { ShowLater(GetOutButton.get(), GetInAnimationLength); }
  void OnClose() override;
};
