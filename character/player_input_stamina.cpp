/*
 * Reads a step's inputs and then charges, refuses or refills stamina for them. ReadInputs has to
 * come before ProceedStamina, which edits the inputs it left: a refused sprint is cleared and an
 * accepted one is pushed forward.
 */
#include "character/player_input_stamina.h"

#include "contracts/character_stat.h"
#include "contracts/character_stat_display.h"
#include "contracts/i_input_manager.h"
#include "engine/scene/time.h"

namespace character {

using engine::Vector2;

PlayerInputStamina::PlayerInputStamina(const PlayerInputStamina& o)
    : StaminaPerSprint(o.StaminaPerSprint),
      StaminaPerFlySprint(o.StaminaPerFlySprint),
      StaminaPerSwim(o.StaminaPerSwim),
      StaminaPerJump(o.StaminaPerJump),
      StaminaRefillDelay(o.StaminaRefillDelay) {}

void PlayerInputStamina::ReadInputs() {
  contracts::IInputManager* im = inputManager.get();
  if (!im) {
    inputs = PlayerInputs{};
    return;
  }
  inputs.crouch = im->GetInput<bool>(InputType::Crouch, false);
  inputs.moveInput = im->GetInput<Vector2>(InputType::Move, Vector2::zero());
  inputs.sprint = im->GetInput<bool>(InputType::Sprint, false);
  inputs.reset = im->GetInput<bool>(InputType::Reset, false);
  inputs.jump = im->GetInput<bool>(InputType::Jump, false);
  inputs.shootRope = im->GetInput<bool>(InputType::ShootRope, false);
  inputs.fly = im->GetInput<bool>(InputType::Fly, false);
}

void PlayerInputStamina::ProceedStamina(CharacterStat& stamina, float forward, bool flying, bool swimming) {
  float dt = engine::Time::deltaTime();
  float cost = flying ? StaminaPerFlySprint : StaminaPerSprint;
  StaminaRefillDelay -= dt;
  // Refill looks at the sprint button before a refusal clears it, so holding sprint with an empty
  // gauge blocks the refill.
  if (StaminaRefillDelay <= 0 && !inputs.sprint && !inputs.jump && forward < 0.5f && !swimming) stamina.DoFixedUpdate();
  if (swimming) stamina.SetAmount(-StaminaPerSwim * dt);
  // The cost per second doubles as the threshold: at 0.4 a sprint needs 0.4 in the gauge, though a
  // step of 0.02 s charges only 0.008.
  if (inputs.sprint && stamina.Current < cost) {
    inputs.sprint = false;
    if (CharacterStatDisplay* bar = staminaStatBar.get()) bar->OnChanged(cost);
  }
  if (inputs.sprint && forward > 0) {
    stamina.SetAmount(-cost * dt);
    StaminaRefillDelay = StaminaRefillDelayTimeout;
  }
  if (inputs.sprint) inputs.moveInput.y = 1;
  bool low = stamina.Current < StaminaPerJump;
  // Only the crossing is reported: with a jump cost of 5, a drop from 5.2 to 4.9 raises it, 4.5
  // stays silent and 5.0 arms it again.
  if (low && !low_ && !StaminaRanLow.empty()) StaminaRanLow.Invoke();
  low_ = low;
  if (!StaminaStepped.empty()) StaminaStepped.Invoke(stamina);
}

void PlayerInputStamina::ChangeStaminaForJump(CharacterStat& stamina) {
  stamina.SetAmount(-StaminaPerJump);
  StaminaRefillDelay = StaminaRefillDelayTimeout;
}

}  // namespace character
