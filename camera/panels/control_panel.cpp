/*
 * Finds the panel's animator on first use and shows an object after a delay, with pendingShow_ at
 * 0 when nothing waits.
 */
#include "camera/panels/control_panel.h"

engine::Animator* ControlPanel::PanelAnimator() {
  if (!panelAnimator) panelAnimator = GetComponent<engine::Animator>();
  return panelAnimator.get();
}

void ControlPanel::ShowLater(engine::GameObject* object, float delay) {
  engine::Handle<engine::GameObject> target = object;
  pendingShow_ = Invoke(
      [this, target] {
        // Cleared so that a later cancel does not act on a call that has already run.
        pendingShow_ = 0;
        if (target) target->SetActive(true);
      },
      delay);
}

void ControlPanel::CancelDelayedShow() {
  if (pendingShow_) CancelInvoke(pendingShow_);
  pendingShow_ = 0;
}
