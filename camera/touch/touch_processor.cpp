/*
 * Keeps one touch record per index from 0 to count - 1, created once here; ScanInput refreshes
 * them in place and GetActiveTouchCount reads the result.
 */
#include "camera/touch/touch_processor.h"

namespace Game::Character::Input {

TouchProcessor::TouchProcessor(int count) {
  for (int i = 0; i < count; ++i) touches_.emplace_back(i);
}

void TouchProcessor::ScanInput() {
  for (SimTouch& t : touches_) t.UpdateTouchInput();
}

int TouchProcessor::GetActiveTouchCount() const {
  int n = 0;
  for (const SimTouch& t : touches_)
    if (t.Status != TouchStatus::Invalid) ++n;
  return n;
}

}  // namespace Game::Character::Input
