#include "ui/ui_game.h"

#include "core/gameplay_utils.h"

void UIGame::Pause() {
  if (OnPausePanelOpen) OnPausePanelOpen();
  GameplayUtils::PauseGame();
}

void UIGame::Resume() { GameplayUtils::ResumeGame(); }
