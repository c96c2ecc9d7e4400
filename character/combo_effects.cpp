/*
 * Turns combos into stacking boosts, instant rewards and meter updates. The stacking buffs save an
 * original value in Start, work out each boost from that value and write it back when the stacks
 * clear. The controller listens for combo events, filters them by weapon and starts the effects
 * whose threshold is reached. A finisher among them ends the running effects and locks combos
 * until AutoAllowCombo sees that the cool-down has passed.
 */
#include <algorithm>
#include <cmath>

#include "character/animation_controller.h"
#include "character/damage_burst_combo.h"
#include "character/defence_burst_combo.h"
#include "character/enrage_combo.h"
#include "character/experience_burst_combo.h"
#include "contracts/hit_entity.h"
#include "character/hp_regen_combo.h"
#include "character/imune_to_fall_combo.h"
#include "character/level_manager.h"
#include "character/player.h"
#include "character/player_die_manager.h"
#include "character/player_interactions_manager.h"
#include "character/special_weapon_combo_controller.h"
#include "character/speed_burst_combo.h"
#include "contracts/i_weapon.h"
#include "core/game_manager.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"

namespace {
Player* ThePlayer() {
  PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance();
  return pim ? pim->Player.get() : nullptr;
}
// Grows linearly with the stacks: 100 with 3 stacks of 10 percent gives 130, not the 133.1 of
// compounding.
float Raised(float v, int stacks, float percent) { return v + v * static_cast<float>(stacks) * percent / 100.0f; }
}  // namespace

// ---- damage ----

void DamageBurstCombo::Start() {
  BaseBuff::Start();
  // The link is read once, so a weapon given to the controller after this point is not picked up.
  // The damage saved next is the base for every later stack.
  if (auto* c = gameObject()->GetComponent<SpecialWeaponComboController>()) linkedWeapon = c->LinkedWeapon;
  if (linkedWeapon) originalDamage = linkedWeapon->GetDamage();
}

void DamageBurstCombo::AddStackEffect() {
  // Starts from the saved damage each time, so repeated calls do not build on an already raised
  // value.
  if (linkedWeapon) linkedWeapon->SetDamage(Raised(originalDamage, currStacks, DamagePercentPerStack));
}

void DamageBurstCombo::ClearStacksEffects() {
  if (linkedWeapon) linkedWeapon->SetDamage(originalDamage);
}

// ---- defence ----

void DefenceBurstCombo::Start() {
  BaseBuff::Start();
  player = ThePlayer();
  if (player) originalDefence = player->Defence;
}

void DefenceBurstCombo::AddStackEffect() {
  // A flat amount per stack, not a percentage as for damage and speed.
  if (player) player->Defence = originalDefence + DefencePerStack * static_cast<float>(currStacks);
}

void DefenceBurstCombo::ClearStacksEffects() {
  if (player) player->Defence = originalDefence;
}

// ---- speed ----

void SpeedBurstCombo::Start() {
  BaseBuff::Start();
  Player* p = ThePlayer();
  animationController = p ? p->gameObject()->GetComponent<AnimationController>() : nullptr;
  if (animationController) {
    // Both speeds must be saved before the first stack, since they are the base of each boost and
    // the values restored afterwards.
    originalSpeedMults = animationController->SpeedMults();
    originalAirSpeed = animationController->AirSpeed();
  }
}

void SpeedBurstCombo::AddStackEffect() {
  if (!animationController) return;
  // Scales x and y and writes 0 for z; clearing the stacks puts back the whole saved vector, z
  // included.
  animationController->set_SpeedMults({Raised(originalSpeedMults.x, currStacks, SpeedPercentPerStack),
                                       Raised(originalSpeedMults.y, currStacks, SpeedPercentPerStack), 0});
  animationController->set_AirSpeed(Raised(originalAirSpeed, currStacks, SpeedPercentPerStack));
}

void SpeedBurstCombo::ClearStacksEffects() {
  if (!animationController) return;
  animationController->set_SpeedMults(originalSpeedMults);
  animationController->set_AirSpeed(originalAirSpeed);
}

// ---- knock-down immunity ----

void ImuneToFallCombo::Start() {
  BaseBuff::Start();
  player = ThePlayer();
  if (player) {
    // Saved so that a player who was already immune before the buff stays immune after it.
    originalCollisionInvul = player->RDCollInvul();
    originalExplosionInvul = player->RDExpInvul();
  }
}

void ImuneToFallCombo::AddStackEffect() {
  if (!player) return;
  // The number of stacks makes no difference here; the two settings choose which immunities are
  // switched on.
  if (CollisionInvul) player->RDCollInvul(true);
  if (ExplosionInvul) player->RDExpInvul(true);
}

void ImuneToFallCombo::ClearStacksEffects() {
  if (!player) return;
  player->RDCollInvul(originalCollisionInvul);
  player->RDExpInvul(originalExplosionInvul);
}

// ---- instant bonuses ----

void ExperienceBurstCombo::Start() { player = ThePlayer(); }

void ExperienceBurstCombo::StartEffect(const ComboManager::ComboInfo& info) {
  HitEntity* victim = info.LastVictim.get();
  LevelManager* levels = LevelManager::Instance();
  if (!victim || !levels) return;
  // The cap limits the multiplier, not the experience. With 0.1 per kill, a combo of 7 and a cap
  // of 0.5, the factor is 0.5; a victim worth 25 then gives 12.5, truncated to 12.
  float m = std::min(PerKillExpMult * static_cast<float>(info.ComboMultiplier), MaxAdditionalExpMult);
  float amount = m * victim->ExperienceForAKill;
  levels->AddExperience(static_cast<int>(std::trunc(amount)), false);
  if (DebugLog && GameManager::ShowDebugs) engine::Log::Info("Combo experience " + std::to_string(amount));
}

void HPRegenCombo::Start() { player = ThePlayer(); }

void HPRegenCombo::StartEffect(const ComboManager::ComboInfo& info) {
  // Looks again in case there was no player yet when Start ran.
  if (!player) player = ThePlayer();
  if (!player) return;
  // The bonus is a capped share of maximum health: 0.02 per kill at a combo of 5 gives 0.1, or 20
  // points out of 200.
  float m = std::min(PerKillHPRegen * static_cast<float>(info.ComboMultiplier), MaxAdditionalHPRegen);
  float amount = m * player->Health.Max;
  player->Health.Current += amount;
  if (DebugLog) engine::Log::Info("Combo health " + std::to_string(amount));
}

// ---- the weapon's combo controller ----

void SpecialWeaponComboController::Start() {
  if (ComboManager* cm = ComboManager::Instance()) {
    // Remembers the manager and the delegate used, so OnDestroy can remove exactly this
    // subscription. WeaponDependent must not change in between, because it picks the event on both
    // occasions.
    subscribedTo_ = cm;
    comboHandler_ = engine::Delegate<void(const ComboManager::ComboInfo&)>::Bind(this, &SpecialWeaponComboController::OnCombo);
    (WeaponDependent ? cm->WeaponComboEvent : cm->OverallComboEvent).Add(comboHandler_);
  }
  if (WeaponDependent) {
    if (!LinkedWeapon) LinkedWeapon = gameObject()->GetComponent<contracts::IWeapon>();
    if (!LinkedWeapon) {
      // No cool-down time is set with this lock, so AutoAllowCombo does not lift it.
      comboAllowed = false;
      if (DebugLog) engine::Log::Error("Не выставленно комбо-оружие! Комбо заблокированно!", this);
    }
  }
  if (PlayerDieManager* die = PlayerDieManager::Instance())
    dieHandler_ = die->PlayerDiedEvent.Add(engine::Delegate<void(float)>::Bind(this, &SpecialWeaponComboController::OnPlayerDie));
}

void SpecialWeaponComboController::OnDestroy() {
  if (ComboManager* cm = subscribedTo_.get()) (WeaponDependent ? cm->WeaponComboEvent : cm->OverallComboEvent).Remove(comboHandler_);
  if (PlayerDieManager* die = PlayerDieManager::Instance()) die->PlayerDiedEvent.Remove(dieHandler_);
}

void SpecialWeaponComboController::AutoAllowCombo() {
  // Zero means that no cool-down is running. Resetting it makes the unlocking, and the clearing of
  // the combo and the meter, happen once per cool-down.
  if (stopCDTime != 0 && engine::Time::time() >= stopCDTime) {
    stopCDTime = 0;
    comboAllowed = true;
    if (ComboManager* cm = ComboManager::Instance()) {
      cm->ResetWeaponCombo();
      cm->UpdateComboMeter(0, "", true);
    }
  }
}

void SpecialWeaponComboController::OnCombo(const ComboManager::ComboInfo& info) {
  ComboManager* cm = ComboManager::Instance();
  // The link is tested before the weapon's name is read, so a missing weapon rejects the combo
  // instead of being dereferenced. A rejected combo still clears the meter.
  if (!comboAllowed || (WeaponDependent && (!LinkedWeapon || info.WeaponNameInList != LinkedWeapon->GetWeaponName()))) {
    if (cm) cm->UpdateComboMeter(0, "", true);
    return;
  }
  if (DebugLog)
    engine::Log::Info("X" + std::to_string(info.ComboMultiplier) + " COMBO with " +
                      engine::EnumToString(info.WeaponNameInList) + "!");
  std::string name;
  if (WeaponDependent)
    name = LinkedWeapon->GetName().empty() ? engine::EnumToString(LinkedWeapon->GetWeaponName()) : LinkedWeapon->GetName();
  else
    name = engine::EnumToString(info.WeaponNameInList);
  if (cm) cm->UpdateComboMeter(info.ComboMultiplier, name, false);
  for (auto& trigger : comboEffectTriggers) {
    // Thresholds are minimums: at a combo of 5, triggers set to 3 and 5 both start their effects.
    if (trigger.ComboTriggerMultiplier > info.ComboMultiplier) continue;
    for (auto& handle : trigger.ComboEffects) {
      ComboManager::BaseComboEffect* effect = handle.get();
      if (!effect) continue;
      if (effect->IsFinisher) {
        // Stopping has to come before StartEffect, or the finisher would end itself. Effects
        // started earlier in this pass are stopped too, while later ones still start, as the lock
        // is only tested on entry. A finisher of 8 seconds at time 100 locks combos until 108.
        StopAllEffects();
        stopCDTime = engine::Time::time() + effect->EffectDuration;
        comboAllowed = false;
      }
      effect->StartEffect(info);
    }
  }
}

void SpecialWeaponComboController::StopAllEffects() {
  for (auto& trigger : comboEffectTriggers)
    for (auto& e : trigger.ComboEffects)
      if (e) e->StopEffect();
}

void SpecialWeaponComboController::DisallowCombo(float cd) {
  // Replaces the end time of a cool-down already running, even if the new one is earlier.
  stopCDTime = engine::Time::time() + cd;
  comboAllowed = false;
}
