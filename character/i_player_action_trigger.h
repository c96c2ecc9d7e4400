/*
 * Interface of a typed trigger that is given a context and actions, then pulled with untyped
 * arguments, so caller and actions must agree on their order and types.
 */
#pragma once
// A named moment that runs its list of actions.
#include <any>
#include <vector>

#include "character/player_action_trigger_types.h"

class IPlayerAction;
class IPlayerContext;

class IPlayerActionTrigger {
 public:
  virtual ~IPlayerActionTrigger() = default;
  virtual PlayerActionTriggerTypes GetType() const = 0;
  virtual void Init(IPlayerContext* context) = 0;
  virtual void Pull(const std::vector<std::any>& theObjects) = 0;
  virtual void AddActions(const std::vector<IPlayerAction*>& incActions) = 0;
  virtual const std::vector<IPlayerAction*>& GetActions() const = 0;
};
