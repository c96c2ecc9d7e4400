#pragma once
// A settings button choosing one graphics preset; its marker shows while that preset is stored.
#include "core/quality/quality_lvls.h"
#include "core/quality/quality_manager.h"

class QualityButton : public engine::Behaviour {
 public:
  bool ApplyNow = false;
  QualityLvls QualityLvl = QualityLvls::Low;
  engine::Handle<engine::GameObject> OnStateObject;

  void UpdateState();
  // The button's press: applies the preset and marks the settings as chosen by hand.
  void OnClick();

  void Awake() override;
  void OnEnable() override { UpdateState(); }
  void OnDestroy() override;

  static void Bind();

 private:
  QualityManager::UpdateQuality::Handler listener_;
};
