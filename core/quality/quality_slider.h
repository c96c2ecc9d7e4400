#pragma once
// The settings slider of the view distance (180..650).
#include "core/quality/quality_manager.h"
#include "engine/ui/selectable.h"

class QualitySlider : public engine::Behaviour {
 public:
  bool ApplyNow = false;
  engine::Handle<engine::Slider> slider;
  // Set in the scene: the first refresh does not count as a change by hand.
  bool firstRefresh = false;

  void Refresh();
  void OnValueChanged(float value);

  void Awake() override;
  void OnEnable() override { Refresh(); }
  void OnDestroy() override;

  static void Bind();

 private:
  QualityManager::UpdateQuality::Handler listener_;
  engine::UIEvent<float>::Handler valueListener_;
  // firstRefresh until the first refresh has happened.
  bool firstRefreshPending_ = false;
};
