#pragma once
// The red screen-edge warning: while active its panel pulses its opacity between MinAlpha and
// MaxAlpha over Duration seconds.
#include "contracts/i_danger_indicator.h"
#include "core/scene_singleton.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

// The last indicator to wake is the screen's; it offers itself to the other subsystems.
class DangerIndicator : public core::SceneSingleton<DangerIndicator>, public contracts::IDangerIndicator {
 public:
  // The indicator that woke in the scene, or null.
  static DangerIndicator* Instance() { return Find(); }
  static DangerIndicator* Current() { return Find(); }

  engine::Handle<engine::Image> Panel;
  float MinAlpha = 0.2f;
  float MaxAlpha = 0.8f;
  float Duration = 1;

  bool IsActive() const { return active_; }
  // Shows the panel when not active.
  void Activate() override {
    if (active_) return;
    active_ = true;
    phase_ = 0;
    if (Panel) Panel->gameObject()->SetActive(true);
  }
  // Hides the panel when active.
  void Deactivate() override {
    if (!active_) return;
    active_ = false;
    if (Panel) Panel->gameObject()->SetActive(false);
  }
  void Update() override;

  void Awake() override {
    SceneSingleton::Awake();
    core::Seam<contracts::IDangerIndicator>::Connect(this);
  }
  void OnDestroy() override {
    SceneSingleton::OnDestroy();
    core::Seam<contracts::IDangerIndicator>::Disconnect(this);
  }

 private:
  bool active_ = false;
  float phase_ = 0;
};
