#pragma once
// A quest: a chain of tasks.
#include <string>

class BaseTask;

class Qwest {
 public:
  std::string Name;
  BaseTask* currentTask = nullptr;
  bool finished = false;

  BaseTask* GetCurrentTask() const { return currentTask; }
  // Finishes the current task; with a next task makes it current, starts it and refreshes the
  // quest arrow; without one the quest ends.
  void MoveToTask(BaseTask* next);
};
