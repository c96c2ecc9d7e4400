#pragma once
// The tracker of the touch layer: a fixed set of finger records refreshed in place each frame.
#include <vector>

#include "camera/touch/sim_touch.h"

namespace Game::Character::Input {

class TouchProcessor {
 public:
  explicit TouchProcessor(int count);

  void ScanInput();
  int GetActiveTouchCount() const;
  SimTouch& GetTouch(int index) { return touches_.at(static_cast<size_t>(index)); }
  std::vector<SimTouch>& GetTouches() { return touches_; }
  int GetTouchCount() const { return static_cast<int>(touches_.size()); }
  void ShowDebug(bool) {}

 private:
  std::vector<SimTouch> touches_;
};

}  // namespace Game::Character::Input
