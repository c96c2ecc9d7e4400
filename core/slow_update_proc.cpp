/*
 * Fires at most one callback per tick, even when a step spans several periods.
 */
#include "core/slow_update_proc.h"

#include "engine/scene/time.h"

void SlowUpdateProc::ProceedOnFixedUpdate() {
  if (updateCurrentTime_ <= 0.0f) {
    if (slowUpdate_) slowUpdate_();
    updateCurrentTime_ += updateTime_;
  }
  updateCurrentTime_ -= engine::Time::deltaTime();
}
