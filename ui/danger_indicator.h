#pragma once
// The red screen-edge warning: while active its panel pulses its opacity between MinAlpha and
// MaxAlpha over Duration seconds.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

class DangerIndicator : public engine::Behaviour {
 public:
  // The stored indicator, looked up in the scene when unset.
  static DangerIndicator* Instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<DangerIndicator>(true);
    return instance_.get();
  }

  // The indicator that woke in the scene, without a search.
  static DangerIndicator* Current() { return instance_.get(); }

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

  void Awake() override { instance_ = this; }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  bool active_ = false;
  float phase_ = 0;
  static inline engine::Handle<DangerIndicator> instance_;
};
