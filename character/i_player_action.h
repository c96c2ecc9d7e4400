#pragma once
// One action of the player's action system.
#include <any>
#include <vector>

class IPlayerContext;

class IPlayerAction {
 public:
  virtual ~IPlayerAction() = default;
  virtual void Init(IPlayerContext* context) = 0;
  virtual void Act(const std::vector<std::any>& theObjects) = 0;
};
