/*
 * Handles a stamina step in two parts: below 15 percent of the maximum a timer decides when the
 * sound starts, and from there up the sound is stopped.
 */
#include "character/player_stamina_cues.h"

#include "character/player.h"
#include "contracts/i_energy_ammo_ranged_weapon.h"
#include "contracts/i_weapon_controller.h"
#include "engine/scene/time.h"

namespace character {

void PlayerStaminaCues::Listen(::Player& player) {
  player.controls.StaminaStepped.Add([this, &player](CharacterStat& stamina) { OnStaminaStep(player, stamina); });
}

void PlayerStaminaCues::OnStaminaStep(::Player& player, const CharacterStat& stamina) {
  if (stamina.Current < stamina.Max * 0.15f) {
    engine::AudioSource* sound = StaminaAduioSource.get();
    if (player.IsSprinting() && sound && !sound->isPlaying()) {
      // Counts fixed steps, so 2 seconds of sprinting start the sound. While it plays or the
      // player rests, the branch below refills the timer, so a repeat needs another full wait.
      timerForStaminaSound -= engine::Time::fixedDeltaTime();
      if (timerForStaminaSound <= 0) sound->Play();
    } else {
      timerForStaminaSound = TimeForStaminaSound;
    }
  } else if (engine::AudioSource* sound = StaminaAduioSource.get()) {
    sound->Stop();
  }
  if (contracts::IWeaponController* wc = player.WeaponController())
    if (dynamic_cast<contracts::IEnergyAmmoRangedWeapon*>(wc->GetCurrentWeapon())) wc->UpdateAmmoText();
}

}  // namespace character
