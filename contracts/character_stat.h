#pragma once
// A gauge (health, stamina, body armour): current value, maximum and regeneration per second.
#include <memory>
#include <string>

#include "core/slow_update_proc.h"
#include "engine/scene/object.h"

class CharacterStatDisplay;

class CharacterStat {
 public:
  static void Bind();
  static constexpr float SlowUpdatePeriod = 1.0f;

  std::string Name;
  float Max = 100;
  float Current = 0;
  float RegenPerSecond = 0;
  // The per-step amount; 0 until computed.
  float regenStore = 0;
  std::shared_ptr<SlowUpdateProc> slowUpdateProc;
  engine::Handle<CharacterStatDisplay> StatDisplay;

  CharacterStat() = default;
  CharacterStat(std::string name, float max, float regenPerSecond)
      : Name(std::move(name)), Max(max), RegenPerSecond(regenPerSecond) {}
  // A copy gets its own timer.
  CharacterStat(const CharacterStat& o);
  CharacterStat& operator=(const CharacterStat& o);

  // Full: Setup(Max, Max).
  void Setup();
  // A positive max replaces Max; Current = min(current, Max) with no lower clamp.
  void Setup(float current, float max);
  // Adds within [0, Max] and tells the display the requested amount.
  void Change(float amount);
  // Adds within [0, Max] without telling the display of a change.
  void SetAmount(float amount);
  // Sets within [0, Max].
  void Set(float value);

  float RegenModifier();
  void UpdateRegenModifier();
  // Called by the owner every physics step.
  void DoFixedUpdate();
  void SlowUpdate();

 private:
  void RefreshDisplay();
};
