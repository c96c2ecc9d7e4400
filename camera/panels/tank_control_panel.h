#pragma once
// Tanks: the reload indicator the gun controller fills and a get-out button shown once the get-in
// animation has played.
#include "camera/panels/control_panel.h"
#include "engine/ui/graphic.h"

class TankControlPanel : public ControlPanel {
 public:
  engine::Handle<engine::Image> ReloadIndicator;
  engine::Handle<engine::GameObject> GetOutButton;
  float GetInAnimationLength = 0.0f;

  // The panel once it woke; before that throws std::runtime_error "TankControlPanel is not
  // initialized".
  static TankControlPanel* Instance();

  void Awake() override { instance_ = this; }
  void OnDestroy() override;
  void OnOpen() override { ShowLater(GetOutButton.get(), GetInAnimationLength); }
  void OnClose() override;

 private:
  static inline engine::Handle<TankControlPanel> instance_;
};
