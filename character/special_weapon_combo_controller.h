#pragma once
// A weapon's combo effects: when its weapon's (or the overall) multiplier reaches a trigger's
// threshold the trigger's effects start; a finisher stops the others and locks the combos for its
// duration.
#include <vector>

#include "character/combo_manager.h"
#include "contracts/i_weapon.h"


class SpecialWeaponComboController : public engine::Behaviour {
 public:
  struct ComboEffectTrigger {
    int ComboTriggerMultiplier = 0;
    std::vector<engine::Handle<ComboManager::BaseComboEffect>> ComboEffects;
  };

  bool DebugLog = false;
  bool WeaponDependent = true;
  engine::Handle<contracts::IWeapon> LinkedWeapon;
  std::vector<ComboEffectTrigger> comboEffectTriggers;

  bool ComboAllowed() const { return comboAllowed; }

  void OnCombo(const ComboManager::ComboInfo& info);
  void StopAllEffects();
  void DisallowCombo(float cd);
  void AutoAllowCombo();
  void OnPlayerDie(float) { StopAllEffects(); }
  void OnPlayerEnterVehicle(bool) { StopAllEffects(); }

  SpecialWeaponComboController() = default;
  SpecialWeaponComboController(const SpecialWeaponComboController& o)
      : engine::Behaviour(o),
        DebugLog(o.DebugLog),
        WeaponDependent(o.WeaponDependent),
        LinkedWeapon(o.LinkedWeapon),
        comboEffectTriggers(o.comboEffectTriggers) {}

  void Start() override;
  void Update() override { AutoAllowCombo(); }
  void OnDestroy() override;

 private:
  bool comboAllowed = true;
  float stopCDTime = 0;
  engine::Delegate<void(const ComboManager::ComboInfo&)> comboHandler_;
  engine::Delegate<void(float)> dieHandler_;
  engine::Handle<ComboManager> subscribedTo_;
};
