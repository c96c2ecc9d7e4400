#pragma once
// A timed, stackable buff: each start adds a stack up to MaxStacks and restarts (or, stackable,
// extends) its end; it stops by itself once the end has passed, undoing every stack.
#include "contracts/base_fx.h"
#include "engine/scene/component.h"

class BaseBuff : public engine::Behaviour {
 public:
  bool DebugLog = false;
  int MaxStacks = 1;
  // Active time per start; 0 = no automatic stop.
  float EffectDuration = 5;
  bool StackableDuration = false;
  // Started and stopped with the buff.
  engine::Handle<BaseFX> VFX;

  bool IsActive() const { return effectIsActive; }
  int CurrentStacks() const { return currStacks; }
  float TimeToStop() const { return timeToStop; }

  // Gives the visual the buff's duration rules.
  void Start() override;
  virtual void StartEffect();
  virtual void StopEffect();
  // What one more stack does, and undoing them all; the base does nothing.
  virtual void AddStackEffect() {}
  virtual void ClearStacksEffects() {}
  // Stops the buff once its end has passed.
  void CheckAutoStop();

  void FixedUpdate() override {
    if (effectIsActive) CheckAutoStop();
  }

 protected:
  bool effectIsActive = false;
  float timeToStop = 0;
  int currStacks = 0;
};
