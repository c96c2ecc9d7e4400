#pragma once
// What the player's stamina shows each step: the out-of-breath sound while sprinting on little
// stamina, and the ammunition text of an energy weapon, which spends stamina.
#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"

class CharacterStat;
class Player;

namespace character {

class PlayerStaminaCues {
 public:
  engine::Handle<engine::AudioSource> StaminaAduioSource;
  // Seconds of a low-stamina sprint before the sound.
  float TimeForStaminaSound = 2;
  float timerForStaminaSound = 0;

  PlayerStaminaCues() = default;
  // A copy takes the designer values.
  PlayerStaminaCues(const PlayerStaminaCues& o)
      : StaminaAduioSource(o.StaminaAduioSource), TimeForStaminaSound(o.TimeForStaminaSound) {}
  PlayerStaminaCues& operator=(const PlayerStaminaCues&) = delete;

  // Listens to the player's stamina steps from now on; the player owns this part.
  void Listen(::Player& player);

 private:
  void OnStaminaStep(::Player& player, const CharacterStat& stamina);
};

}  // namespace character
