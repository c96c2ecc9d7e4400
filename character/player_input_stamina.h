#pragma once
// The player's inputs of a physics step and the stamina they spend: sprinting (flying fast) and
// swimming cost stamina by the second, a jump a fixed amount, and stamina refills after a delay
// when the player takes it easy.
#include "engine/base/event.h"
#include "engine/math/vector2.h"
#include "engine/scene/object.h"

class CharacterStat;
class CharacterStatDisplay;
namespace contracts {
class IInputManager;
}

namespace character {

// The raw inputs of one step.
class PlayerInputs {
 public:
  bool crouch = false;
  engine::Vector2 moveInput;
  bool sprint = false;
  bool reset = false;
  bool jump = false;
  bool shootRope = false;
  bool fly = false;
};

class PlayerInputStamina {
 public:
  static constexpr float StaminaRefillDelayTimeout = 1.5f;

  // Per second.
  float StaminaPerSprint = 0.4f;
  float StaminaPerFlySprint = 0.4f;
  float StaminaPerSwim = 0.4f;
  float StaminaPerJump = 5;
  // The countdown before stamina refills (seconds).
  float StaminaRefillDelay = 1.5f;

  PlayerInputs inputs;
  engine::Handle<contracts::IInputManager> inputManager;
  // Blinks when a sprint is refused for lack of stamina.
  engine::Handle<CharacterStatDisplay> staminaStatBar;

  // After each stamina step, with the gauge.
  engine::Event<CharacterStat&> StaminaStepped;
  // Stamina fell below a jump's cost; raised again only after it was back at or above it.
  engine::Event<> StaminaRanLow;

  PlayerInputStamina() = default;
  // A copy takes the designer values and the countdown; inputs, listeners and the low mark start
  // afresh.
  PlayerInputStamina(const PlayerInputStamina& o);
  PlayerInputStamina& operator=(const PlayerInputStamina&) = delete;

  // The inputs from the input manager; none without one.
  void ReadInputs();
  // One step: refill, the swim's and the sprint's cost (a sprint without enough stamina is
  // dropped, one with enough runs forward), then the low mark and the listeners.
  void ProceedStamina(CharacterStat& stamina, float forwardAmount, bool flying, bool swimming);
  void ChangeStaminaForJump(CharacterStat& stamina);

 private:
  bool low_ = false;
};

}  // namespace character
