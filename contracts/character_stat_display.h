#pragma once
// The on-screen view of a gauge; concrete bars and texts draw it.
#include "engine/scene/component.h"

class CharacterStatDisplay : public engine::Behaviour {
 public:
  static void Bind();
  float current = 0;
  float max = 100;
  bool DoSlowUpdate = false;
  float SlowUpdateRate = 0.5f;

  // With DoSlowUpdate, SlowUpdate runs every SlowUpdateRate seconds, the first call one period
  // after waking.
  void Awake() override;
  void Start() override {}
  void OnEnable() override {}
  virtual void UpdateDisplayValue() = 0;
  virtual void OnChanged(float amount) = 0;

  // Takes max when above 0; current is clamped to [0, max] while max is above 0.
  void Setup(float max, float current);
  void SetCurrent(float value);
  // Only values above 0 are taken.
  void SetMax(float value);
  void SlowUpdate();

 private:
  float Clamped(float value) const;
};
