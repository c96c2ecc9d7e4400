/*
 * Keeps a slider and the stored view distance in step both ways. Slider changes go through
 * OnValueChanged to the profile, and to the camera if ApplyNow is set and a manager exists;
 * updateQuality brings preset changes back through Refresh.
 */
#include "core/quality/quality_slider.h"

#include "engine/serialization/type_registry.h"

void QualitySlider::Awake() {
  firstRefreshPending_ = firstRefresh;
  if (!slider) slider = engine::Handle<engine::Slider>(GetComponent<engine::Slider>());
  engine::Handle<QualitySlider> self(this);
  if (engine::Slider* s = slider.get()) {
    valueListener_ = s->onValueChanged.Add([self](float v) {
      if (self) self->OnValueChanged(v);
    });
    // The bound that keeps min <= max goes first.
    const float lo = static_cast<float>(QualityManager::MinFarClipPlane);
    const float hi = static_cast<float>(QualityManager::MaxFarClipPlane);
    // A 0..1 slider takes this branch, as 180 > 1: the maximum becomes 650, the stored distance
    // goes in, then the minimum rises to 180.
    if (lo > s->maxValue()) {
      s->set_maxValue(hi);
      Refresh();
      s->set_minValue(lo);
    } else {
      s->set_minValue(lo);
      Refresh();
      s->set_maxValue(hi);
    }
  }
  listener_ = QualityManager::updateQuality().Add([self] {
    if (self) self->Refresh();
  });
}

void QualitySlider::OnDestroy() {
  // The event is static and outlives this component, so the listener has to be taken off.
  QualityManager::updateQuality().Remove(listener_);
  if (engine::Slider* s = slider.get()) s->onValueChanged.Remove(valueListener_);
}

void QualitySlider::Refresh() {
  if (engine::Slider* s = slider.get()) s->set_value(static_cast<float>(QualityManager::FarClipPlane()));
  // Cleared after set_value, so a change event raised during the first refresh still sees it set
  // and does not mark the settings as custom.
  firstRefreshPending_ = false;
}

void QualitySlider::OnValueChanged(float value) {
  if (ApplyNow && QualityManager::HasInstance())
    QualityManager::Instance().ChangeCameraCliping(value);
  else
    QualityManager::SetFarClipPlane(static_cast<int>(value));
  if (!firstRefreshPending_) QualityManager::SetCustomQualitySettings(true);
}

void QualitySlider::Bind() {
  engine::RegisterType<QualitySlider>("QualitySlider")
      .Field("ApplyNow", &QualitySlider::ApplyNow)
      .Field("slider", &QualitySlider::slider)
      .Field("firstRefresh", &QualitySlider::firstRefresh)
      .Method("Refresh", &QualitySlider::Refresh);
}
