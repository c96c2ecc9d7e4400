/*
 * Translates move steps into camera calls, acting on changes and not on states that persist.
 * Listen subscribes OnMoveStep, which compares the step with nearWalls and with the previous
 * state, then sends a configuration name to the current mode or switches the shake.
 */
#include "character/player_camera_presenter.h"

#include "character/player.h"
#include "contracts/i_camera_mode.h"
#include "contracts/i_effect_manager.h"

namespace character {

const char* PlayerCameraPresenter::CameraConfigFor(PlayerMoveState s, const ::AttackState& attack) {
  switch (s) {
    case PlayerMoveState::Default: return "Default";
    case PlayerMoveState::Crouch: return "Crouch";
    case PlayerMoveState::Sprint: return "Sprint";
    case PlayerMoveState::Fly: return "SuperFly";
    case PlayerMoveState::FlySprint: return "SuperFlySprint";
    case PlayerMoveState::Aim:
    case PlayerMoveState::FlyAim: return attack.RangedAttackState != ::RangedAttackState::None ? "Aim" : "MeleeAim";
  }
  return "Default";
}

void PlayerCameraPresenter::SprintShake(bool on) {
  if (auto* effects = core::Seam<contracts::IEffectManager>::Find()) effects->SetSprintShake(on);
}

void PlayerCameraPresenter::Listen(::Player& player) {
  // The callback holds a bare this, so this part must live as long as the player can raise steps.
  player.MoveStepped.Add([this](const PlayerMoveStep& step) { OnMoveStep(step); });
}

void PlayerCameraPresenter::SetCameraConfig(const char* name) {
  if (contracts::ICameraMode* m = mode.get()) m->SetCameraConfigMode(name);
}

void PlayerCameraPresenter::OnMoveStep(const PlayerMoveStep& step) {
  if (step.flyNearWalls && !nearWalls) {
    SetCameraConfig("SuperFlyNearWalls");
    nearWalls = true;
  } else if (!step.flyNearWalls && nearWalls) {
    // Restores the flight configuration here because the block below does nothing while the state
    // stays the same.
    SetCameraConfig(step.current == PlayerMoveState::FlySprint ? "SuperFlySprint" : "SuperFly");
    nearWalls = false;
  }
  // Runs last, so a state change wins over the near-walls choice: going from Fly near a wall to
  // Default ends on "Default".
  if (step.current != step.previous) {
    SetCameraConfig(CameraConfigFor(step.current, step.attack));
    if (step.current == PlayerMoveState::Sprint) SprintShake(true);
    if (step.previous == PlayerMoveState::Sprint) SprintShake(false);
  }
}

}  // namespace character
