/*
 * Ties one preset to a press and to an on/off marker. A press goes to QualityManager, whose
 * updateQuality event comes back to UpdateState of each listening button, so the old marker goes
 * out as the new one lights.
 */
#include "core/quality/quality_button.h"

#include "engine/serialization/type_registry.h"

void QualityButton::Awake() {
  // A weak handle is captured, so a call after this button is gone does nothing.
  engine::Handle<QualityButton> self(this);
  listener_ = QualityManager::updateQuality().Add([self] {
    if (self) self->UpdateState();
  });
}

void QualityButton::OnDestroy() { QualityManager::updateQuality().Remove(listener_); }

void QualityButton::UpdateState() {
  if (engine::GameObject* marker = OnStateObject.get()) marker->SetActive(QualityLvl == QualityManager::QualityLvl());
}

void QualityButton::OnClick() {
  QualityManager::ChangeQuality(QualityLvl, ApplyNow);
  QualityManager::SetCustomQualitySettings(true);
}

void QualityButton::Bind() {
  engine::RegisterType<QualityButton>("QualityButton")
      .Field("ApplyNow", &QualityButton::ApplyNow)
      .Field("QualityLvl", &QualityButton::QualityLvl)
      .Field("OnStateObject", &QualityButton::OnStateObject)
      .Method("OnClick", &QualityButton::OnClick);
}
