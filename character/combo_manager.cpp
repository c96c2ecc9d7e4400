/*
 * Counts the player's kills into an overall multiplier and a same-weapon one, and runs the timed,
 * stackable buffs that combos start. Start subscribes ComboCount to the player-kill event and
 * settles the time window; ComboCount raises both multipliers and passes them to the combo events;
 * Update clears them once the window has passed since previousKillTime. That time and
 * previousWeapon tie counting, expiry and the resets together. The meter's handles may be unset,
 * in which case counting goes on without a display.
 */
#include "character/combo_manager.h"

#include <algorithm>

#include "contracts/hit_entity.h"
#include "contracts/i_entity_manager.h"
#include "contracts/i_player_interactions_manager.h"
#include "contracts/i_weapon_controller.h"
#include "core/seam.h"
#include "character/player.h"
#include "character/player_die_manager.h"
#include "character/player_interactions_manager.h"
#include "contracts/i_traffic_manager.h"
#include "contracts/i_vehicle_status.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"

using engine::Time;

// ---- buffs ----

void BaseBuff::StartEffect() {
  if (currStacks < MaxStacks) {
    ++currStacks;
    AddStackEffect();
  }
  effectIsActive = true;
  float now = Time::time();
  // A stopped buff has timeToStop 0, so it counts from now. With EffectDuration 5, starts at 10
  // and 12 end at 20 when StackableDuration is set, and at 17 otherwise.
  if (timeToStop == 0) timeToStop = now;
  timeToStop = (StackableDuration ? timeToStop : now) + EffectDuration;
  if (BaseFX* fx = VFX.get()) fx->StartEffect();
}

void BaseBuff::Start() {
  if (BaseFX* fx = VFX.get()) {
    fx->EffectDuration = EffectDuration;
    fx->StackableDuration = StackableDuration;
  }
}

void BaseBuff::StopEffect() {
  // The count is already 0 when ClearStacksEffects runs, so an override can't read from it how
  // many stacks to undo.
  currStacks = 0;
  ClearStacksEffects();
  effectIsActive = false;
  timeToStop = 0;
  if (BaseFX* fx = VFX.get()) fx->StopEffect();
}

void BaseBuff::CheckAutoStop() {
  // An EffectDuration of 0 means no time limit: such a buff runs until StopEffect is called.
  if (EffectDuration != 0 && timeToStop != 0 && Time::time() >= timeToStop) StopEffect();
}

void ComboManager::BaseComboEffect::StartEffect(const ComboInfo& info) {
  if (MultAsStackCount) currStacks = info.ComboMultiplier;
  StartEffect();
}

// ---- manager ----

ComboManager::ComboManager(const ComboManager& o)
    : SceneSingleton(o),
      DebugLog(o.DebugLog),
      MaxTimeBetweenKills(o.MaxTimeBetweenKills),
      AutoCalculateMaxTime(o.AutoCalculateMaxTime),
      AutoCalculateMult(o.AutoCalculateMult),
      ComboPanel(o.ComboPanel),
      ComboMeterText(o.ComboMeterText),
      ComboMeterSlider(o.ComboMeterSlider),
      ComboMeterUpdateCooldown(o.ComboMeterUpdateCooldown) {}

void ComboManager::Awake() { SceneSingleton::Awake(); }

void ComboManager::OnDestroy() {
  if (killHandler_) core::Seam<contracts::IEntityManager>::Get().PlayerKillEvent().Remove(killHandler_);
  if (PlayerDieManager* die = PlayerDieManager::Instance()) die->PlayerDiedEvent.Remove(dieHandler_);
  SceneSingleton::OnDestroy();
}

namespace {
// The traffic's live pedestrian limit; 1 without traffic.
int PedestrianCount() {
  const contracts::ITrafficManager* traffic = core::Seam<contracts::ITrafficManager>::Find();
  return traffic ? traffic->GetMaxCountPedestrians() : 1;
}

// Prefers the injected source; otherwise walks from the player to the weapon in hand, and a gap
// anywhere in that chain yields None.
WeaponNameList CurrentWeapon(const ComboManager::Sources& sources) {
  if (sources.currentWeapon) return sources.currentWeapon();
  PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance();
  Player* p = pim ? pim->Player.get() : nullptr;
  auto* wc = p ? p->gameObject()->GetComponentInChildren<contracts::IWeaponController>() : nullptr;
  contracts::IWeapon* w = wc ? wc->GetCurrentWeapon() : nullptr;
  return w ? w->GetWeaponName() : WeaponNameList::None;
}
}  // namespace

void ComboManager::Start() {
  if (DebugLog) engine::Log::Info("Combo manager started");
  killHandler_ = core::Seam<contracts::IEntityManager>::Get().PlayerKillEvent().Add(
      engine::Delegate<void(HitEntity*)>::Bind(this, &ComboManager::ComboCount));
  if (PlayerDieManager* die = PlayerDieManager::Instance())
    dieHandler_ = die->PlayerDiedEvent.Add(engine::Delegate<void(float)>::Bind(this, &ComboManager::OnPlayerDie));
  if (AutoCalculateMaxTime) {
    // At least 1, so the division is defined. A limit of 30 with AutoCalculateMult 1 gives a
    // window of 3 seconds; without traffic it is 90.
    int n = std::max(1, PedestrianCount());
    maxTimeBetweenKills = 90.0f / static_cast<float>(n) * AutoCalculateMult;
    MaxTimeBetweenKills = maxTimeBetweenKills;
  } else {
    maxTimeBetweenKills = MaxTimeBetweenKills;
  }
  if (MeterComplete()) {
    ComboPanel->SetActive(false);
    ComboMeterText->gameObject()->SetActive(false);
    ComboMeterSlider->gameObject()->SetActive(false);
  } else {
    engine::Log::Info("Some components of ComboManager was NOT be seted. It's may cause some problems.", this);
  }
}

void ComboManager::ComboCount(HitEntity* enemy) {
  // Destroyed vehicles raise no combo, and a null enemy is ignored.
  if (!enemy || dynamic_cast<contracts::IVehicleStatus*>(enemy)) return;
  float now = Time::time();
  WeaponNameList w = WeaponNameList::None;
  // After a reset previousWeapon is None, so a first kill counts however long ago the last one
  // was.
  if (!(now - previousKillTime > maxTimeBetweenKills && previousWeapon != WeaponNameList::None)) {
    w = enemy->KilledByAbillity;
    if (w == WeaponNameList::None) w = CurrentWeapon(sources);
    overallComboInfo.LastVictim = enemy;
    overallComboInfo.WeaponNameInList = w;
    ++overallComboInfo.ComboMultiplier;
    // Kills by kinds A, A, B, A give 1, 2, 1, 1 here while the overall count runs 1, 2, 3, 4.
    weaponComboInfo.ComboMultiplier = previousWeapon == w ? weaponComboInfo.ComboMultiplier + 1 : 1;
    weaponComboInfo.WeaponNameInList = w;
    weaponComboInfo.LastVictim = enemy;
  }
  previousKillTime = now;
  previousWeapon = w;
  OverallComboEvent.Invoke(overallComboInfo);
  bool inVehicle = sources.inVehicle ? sources.inVehicle()
                                     : core::Seam<contracts::IPlayerInteractionsManager>::Get().InVehicle();
  // In a vehicle the weapon count above still grows, but its listeners are not told.
  if (!inVehicle) WeaponComboEvent.Invoke(weaponComboInfo);
  if (DebugLog) {
    engine::Log::Info(enemy->gameObject()->name() + " killed. X" + std::to_string(overallComboInfo.ComboMultiplier) +
                      " overallCOMBO by " + engine::EnumToString(overallComboInfo.WeaponNameInList));
    engine::Log::Info(enemy->gameObject()->name() + " killed. X" + std::to_string(weaponComboInfo.ComboMultiplier) +
                      " weaponCOMBO by " + engine::EnumToString(weaponComboInfo.WeaponNameInList));
  }
}

void ComboManager::Update() {
  float now = Time::time();
  if (now - previousKillTime > maxTimeBetweenKills) ResetAllCombos();
  float left = TimeLeft();
  // A previousKillTime of 0 marks that no kill is pending, so this runs once per expiry.
  if (left <= 0.001f && previousKillTime != 0) {
    UpdateComboMeter(0, "", true);
    previousKillTime = 0;
  }
  // The slider shows the share left: 0.75 of a 3 second window gives 0.25. The window test keeps
  // the divisor from being zero.
  if (ComboMeterSlider && ComboMeterSlider->gameObject()->activeInHierarchy() && maxTimeBetweenKills > 0)
    ComboMeterSlider->set_value(left / maxTimeBetweenKills);
}

void ComboManager::OnPlayerDie(float) { ResetAllCombos(); }

void ComboManager::ResetAllCombos() {
  UpdateComboMeter(0, "", true);
  // LastVictim and previousKillTime are kept, and no combo event is raised, so listeners learn
  // nothing of the reset.
  previousWeapon = WeaponNameList::None;
  weaponComboInfo.WeaponNameInList = overallComboInfo.WeaponNameInList = WeaponNameList::None;
  weaponComboInfo.ComboMultiplier = overallComboInfo.ComboMultiplier = 0;
}

void ComboManager::ResetWeaponCombo() {
  previousWeapon = WeaponNameList::None;
  weaponComboInfo.WeaponNameInList = WeaponNameList::None;
  weaponComboInfo.ComboMultiplier = 0;
}

void ComboManager::ResetOverallCombo() {
  // Clearing previousWeapon here also restarts the weapon run at the next kill by a weapon kind
  // other than None.
  previousWeapon = WeaponNameList::None;
  overallComboInfo.WeaponNameInList = WeaponNameList::None;
  overallComboInfo.ComboMultiplier = 0;
}

void ComboManager::UpdateComboMeter(int comboMult, const std::string& weaponName, bool turnOff) {
  if (!MeterComplete()) return;
  if (DebugLog) engine::Log::Info("Обновляю стату на экране.");
  float now = Time::time();
  // Hiding skips the cooldown check, so an expired combo leaves the screen at once.
  if (turnOff) {
    ComboPanel->SetActive(false);
    ComboMeterText->gameObject()->SetActive(false);
    ComboMeterSlider->gameObject()->SetActive(false);
    ComboMeterText->set_text("");
    previousComboMeterUpdateTime = now;
    return;
  }
  if (now - previousComboMeterUpdateTime < ComboMeterUpdateCooldown) return;
  ComboPanel->SetActive(true);
  ComboMeterText->gameObject()->SetActive(true);
  ComboMeterSlider->gameObject()->SetActive(true);
  ComboMeterText->set_text("X" + std::to_string(comboMult) + " COMBO with " + weaponName);
  previousComboMeterUpdateTime = now;
}

float ComboManager::TimeLeft() const { return std::max(0.0f, previousKillTime + maxTimeBetweenKills - Time::time()); }

float ComboManager::KillingDellay() const { return Time::time() - previousKillTime; }
