#pragma once
// A periodic callback for low-urgency work. The owner steps it once per physics step (or once per
// frame); the first step fires at once and overshoot carries over to the next period.
#include <functional>

class SlowUpdateProc {
 public:
  using SlowUpdateDelegate = std::function<void()>;

  SlowUpdateProc(SlowUpdateDelegate slowUpdate, float updateTime)
      : slowUpdate_(std::move(slowUpdate)), updateTime_(updateTime) {}

  // One tick: fires when the remaining time is used up, then counts the step's delta time down.
  // An exception from the callback leaves the remaining time as it was, so the next tick fires
  // again.
  void ProceedOnFixedUpdate();

  // Period minus remaining time: inside the callback, the time since the previous firing.
  float DeltaTime() const { return updateTime_ - updateCurrentTime_; }

  // The period; a new value is used from the next firing on.
  float UpdateTime() const { return updateTime_; }
  void UpdateTime(float seconds) { updateTime_ = seconds; }

 private:
  SlowUpdateDelegate slowUpdate_;
  float updateTime_;
  float updateCurrentTime_ = 0.0f;
};
