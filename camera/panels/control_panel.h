#pragma once
// Base of the on-screen control panels: which control set a panel serves, its open/close animator,
// and the switching of its widgets when it opens and closes.
#include <cstdint>

#include "contracts/controls_type.h"
#include "engine/animation/animator.h"
#include "engine/scene/world.h"

class ControlPanel : public engine::Behaviour {
 public:
  ::ControlsType ControlsType = ::ControlsType::None;

  // The animator on the same object (looked up on first use and remembered).
  engine::Animator* PanelAnimator();

  virtual void OnOpen() {}
  virtual void OnClose() {}

 protected:
  // Shows the object `delay` seconds from now (once per opening). Closing panels call
  // CancelDelayedShow, so a panel that closed early never shows it during a later opening.
  void ShowLater(engine::GameObject* object, float delay);
  void CancelDelayedShow();
  // Sets a widget's enabled state; a missing widget is skipped.
  static void SetEnabled(engine::Behaviour* widget, bool on) {
    if (widget) widget->set_enabled(on);
  }
  static void SetActive(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
  }

 private:
  engine::Handle<engine::Animator> panelAnimator;
  uint64_t pendingShow_ = 0;
};

// A panel inside a sub-panel controller; never entered in the manager's map.
class SubPanel : public ControlPanel {};
