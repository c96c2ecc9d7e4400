/*
 * Selects a sub-panel on entry into Fly or Default, comparing with the previous state so that
 * staying there doesn't select it again. Other states leave the panel alone: Fly to FlySprint
 * stays on 1.
 */
#include "character/player_controls_presenter.h"

#include "character/player.h"
#include "contracts/controls.h"
#include "contracts/i_controls_panel_manager.h"

namespace character {

void PlayerControlsPresenter::SelectCharacterSubPanel(int index) {
  if (core::Seam<contracts::IControlsPanelManager>::connected())
    Controls::SetControlsSubPanel(ControlsType::Character, index);
}

void PlayerControlsPresenter::Listen(::Player& player) {
  player.MoveStepped.Add([](const PlayerMoveStep& step) {
    if (step.current == PlayerMoveState::Fly && step.previous != PlayerMoveState::Fly) SelectCharacterSubPanel(1);
    if (step.current == PlayerMoveState::Default && step.previous != PlayerMoveState::Default)
      SelectCharacterSubPanel(0);
  });
}

}  // namespace character
