#pragma once
// An effect area whose sphere grows (or shrinks) at a constant rate between two radii.
#include "combat/effect_area.h"

class EffectGrowingArea : public EffectArea {
 public:
  static void Bind();
  bool DebugLog_EGArea = false;
  float MinRadius = 1;
  float MaxRadius = 1;
  float GrowPerSecond = 0;
  bool StartFromMin = true;
  float defaultRadius = 0;
  float currRadius = 0;
  engine::Handle<engine::SphereCollider> sphereTriggerCollider;

  void SetAreaRadius(float radius);
  void AutoChangeSize();

  void Awake() override;
  void FixedUpdate() override;
  using EffectArea::Activate;
  void Activate() override;
};
