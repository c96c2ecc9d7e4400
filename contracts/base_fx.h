#pragma once
// A timed visual effect: active from StartEffect until StopEffect or its duration runs out.
#include "engine/scene/component.h"

class BaseFX : public engine::Behaviour {
 public:
  static void Bind();
  bool DebugLog = false;
  float EffectDuration = 5;
  bool StackableDuration = false;
  bool effectIsActive = false;
  float timeToStop = 0;
  int currStacks = 0;

  bool IsActive() const { return effectIsActive; }
  void FixedUpdate() override;
  // A stackable effect extends its end by one duration per start; another restarts it.
  virtual void StartEffect();
  virtual void StopEffect();
  virtual void ActivateFX() {}
  virtual void DeactivateFX() {}
  void CheckAutoStop();
};
