#pragma once
// The player's kill combos: kills within the window raise an overall multiplier and one for the
// unbroken run of kills with one weapon kind; a meter shows "X<n> COMBO with <weapon>" and drains
// over the window.
#include <functional>
#include <string>

#include "character/base_buff.h"
#include "contracts/weapon_name_list.h"
#include "core/scene_singleton.h"
#include "engine/base/event.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

class HitEntity;
class Player;

class ComboManager : public core::SceneSingleton<ComboManager> {
 public:
  class ComboInfo {
   public:
    WeaponNameList WeaponNameInList = WeaponNameList::None;
    int ComboMultiplier = 0;
    engine::Handle<HitEntity> LastVictim;
  };

  // The combo effects started by a weapon's combo controller: timed buffs or instant bonuses.
  class BaseComboEffect : public BaseBuff {
   public:
    bool MultAsStackCount = false;
    bool IsFinisher = false;
    using BaseBuff::StartEffect;
    using BaseBuff::StopEffect;
    virtual void StartEffect(const ComboInfo& comboInfo);
    virtual void StopEffect(const ComboInfo&) { StopEffect(); }
    BaseComboEffect() {
      MaxStacks = 1;
      EffectDuration = 5;
    }
  };

  using ComboDelegate = engine::Event<const ComboInfo&>;


  // What this manager reads of the player; each has a default when unset.
  struct Sources {
    // The player sits in a vehicle (default: the player's interactions say so).
    std::function<bool()> inVehicle;
    // The weapon kind in the player's hand (default: the player's weapon controller's).
    std::function<WeaponNameList()> currentWeapon;
  };

  // The scene's manager, or null.
  static ComboManager* Instance() { return Find(); }

  Sources sources;

  bool DebugLog = false;
  float MaxTimeBetweenKills = 3;
  bool AutoCalculateMaxTime = true;
  float AutoCalculateMult = 1;
  engine::Handle<engine::GameObject> ComboPanel;
  engine::Handle<engine::Text> ComboMeterText;
  engine::Handle<engine::Slider> ComboMeterSlider;
  float ComboMeterUpdateCooldown = 0.01f;
  ComboDelegate OverallComboEvent;
  ComboDelegate WeaponComboEvent;

  const ComboInfo& WeaponComboInfo() const { return weaponComboInfo; }
  const ComboInfo& OverallComboInfo() const { return overallComboInfo; }
  float WindowInUse() const { return maxTimeBetweenKills; }

  // A kill by the player (the entity registry's player-kill event).
  void ComboCount(HitEntity* enemy);
  void OnPlayerDie(float deathTime);
  void ResetAllCombos();
  void ResetWeaponCombo();
  void ResetOverallCombo();
  void UpdateComboMeter(int comboMult, const std::string& weaponName, bool turnOff);
  float TimeLeft() const;
  float KillingDellay() const;

  ComboManager() = default;
  ComboManager(const ComboManager& o);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool MeterComplete() const { return ComboPanel && ComboMeterText && ComboMeterSlider; }

  WeaponNameList previousWeapon = WeaponNameList::None;
  float maxTimeBetweenKills = 3;
  float previousKillTime = 0;
  float previousComboMeterUpdateTime = 0;
  ComboInfo weaponComboInfo;
  ComboInfo overallComboInfo;
  engine::Delegate<void(float)> dieHandler_;
  engine::Delegate<void(HitEntity*)> killHandler_;
};
