#pragma once
// The red screen-edge warning (DangerIndicator).
#include "core/seam.h"

namespace contracts {

class IDangerIndicator {
 public:
  class Unconnected;
  virtual ~IDangerIndicator() = default;
  // Shows the warning when it is not shown.
  virtual void Activate() = 0;
  // Hides the warning when it is shown.
  virtual void Deactivate() = 0;
};

// Without an indicator there is nothing to show.
class IDangerIndicator::Unconnected final : public IDangerIndicator {
 public:
  void Activate() override {}
  void Deactivate() override {}
};

}  // namespace contracts
