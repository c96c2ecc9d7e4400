/*
 * Scales the claimed finger's movement by the sensitivity and passes it through an input filter to
 * give the axis value.
 */
#include "camera/touch/camera_panel.h"

namespace Game::Character::Input {

void CameraPanel::Init(TouchProcessor* processor) {
  BaseControl::Init(processor);
  cameraFilter = InputFilter(10, 0.5f);
}

void CameraPanel::GameUpdate() {
  DetectTouches();
  // Cleared first, so frames without a usable touch report no movement.
  input = {};
  SimTouch* t = Owned(TouchIndex);
  if (!t) return;
  if (t->Status == TouchStatus::Invalid) {
    // Releases the finger, letting DetectTouches claim another on a later update.
    TouchIndex = -1;
    return;
  }
  cameraFilter.AddSample({t->DeltaPosition.x * Sensitivity.x, t->DeltaPosition.y * Sensitivity.y});
  input = cameraFilter.GetValue();
}

LayoutEntry CameraPanel::SerializeJSON() const {
  LayoutEntry e = BaseControl::SerializeJSON();
  e.Set("SensitivityX", Sensitivity.x);
  e.Set("SensitivityY", Sensitivity.y);
  return e;
}

void CameraPanel::DeserializeJSON(const LayoutEntry& e) {
  BaseControl::DeserializeJSON(e);
  Sensitivity = {e.Float("SensitivityX"), e.Float("SensitivityY")};
}

}  // namespace Game::Character::Input
