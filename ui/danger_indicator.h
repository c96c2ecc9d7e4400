#pragma once
// The red screen-edge warning: while active its panel pulses its opacity between MinAlpha and
// MaxAlpha over Duration seconds.
#include "core/scene_singleton.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

// The last indicator to wake is the screen's.
class DangerIndicator : public core::SceneSingleton<DangerIndicator> {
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
  void Activate() {
    if (active_) return;
    active_ = true;
    phase_ = 0;
    if (Panel) Panel->gameObject()->SetActive(true);
  }
  // Hides the panel when active.
  void Deactivate() {
    if (!active_) return;
    active_ = false;
    if (Panel) Panel->gameObject()->SetActive(false);
  }
  void Update() override;

 private:
  bool active_ = false;
  float phase_ = 0;
};
