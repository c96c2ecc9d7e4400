#pragma once
// The game screen's pause callbacks (UIGame).
#include <functional>

#include "core/seam.h"

namespace contracts {

class IUIGame {
 public:
  class Unconnected;
  virtual ~IUIGame() = default;
  // Runs listener after the callbacks already set when the pause panel opens.
  virtual void AddOnPausePanelOpen(std::function<void()> listener) = 0;
};

class IUIGame::Unconnected final : public IUIGame {
 public:
  void AddOnPausePanelOpen(std::function<void()>) override {}
};

}  // namespace contracts
