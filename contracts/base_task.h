#pragma once
// One task of a quest.
class Qwest;

class BaseTask {
 public:
  virtual ~BaseTask() = default;
  Qwest* CurrentQwest = nullptr;
  BaseTask* NextTask = nullptr;
  // Seconds added to a timed quest when this task becomes current.
  float AdditionalTimer = 0;
  bool started = false;
  bool finished = false;

  virtual void TaskStart() { started = true; }
  virtual void Finished() { finished = true; }
};
