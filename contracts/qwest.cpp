/*
 * Sets currentTask and the task's CurrentQwest before TaskStart, so a starting task can already
 * reach its quest and be found as current.
 */
#include "contracts/qwest.h"

#include "contracts/base_task.h"
#include "contracts/i_game_event_manager.h"

void Qwest::MoveToTask(BaseTask* next) {
  if (currentTask) currentTask->Finished();
  if (next) {
    currentTask = next;
    next->CurrentQwest = this;
    next->TaskStart();
    core::Seam<contracts::IGameEventManager>::Get().RefreshQwestArrow();
    return;
  }
  currentTask = nullptr;
  finished = true;
}
