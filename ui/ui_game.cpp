/*
 * Runs the pause listeners before pausing the game, and chains added listeners into one callback.
 */
#include "ui/ui_game.h"

#include "core/gameplay_utils.h"

void UIGame::Pause() {
  if (OnPausePanelOpen) OnPausePanelOpen();
  GameplayUtils::PauseGame();
}

void UIGame::Resume() { GameplayUtils::ResumeGame(); }

void UIGame::AddOnPausePanelOpen(std::function<void()> listener) {
  // Moved out first, so the new callback owns the old one and does not call itself.
  auto previous = std::move(OnPausePanelOpen);
  OnPausePanelOpen = [previous = std::move(previous), listener = std::move(listener)] {
    if (previous) previous();
    if (listener) listener();
  };
}
