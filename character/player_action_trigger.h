#pragma once
// A trigger of the player's action system: its type and the designer's actions.
#include <vector>

#include "character/base_player_action.h"
#include "character/i_player_action_trigger.h"

class PlayerActionTrigger : public IPlayerActionTrigger {
 public:
  static void Bind();
  PlayerActionTriggerTypes triggerType = PlayerActionTriggerTypes::Default;
  std::vector<engine::Handle<BasePlayerAction>> actions;
  // Built at initialisation; the list Pull runs.
  std::vector<IPlayerAction*> playerActions;

  PlayerActionTriggerTypes GetType() const override { return triggerType; }
  void Init(IPlayerContext* context) override;
  void Pull(const std::vector<std::any>& theObjects) override;
  void AddActions(const std::vector<IPlayerAction*>& incActions) override;
  const std::vector<IPlayerAction*>& GetActions() const override { return playerActions; }
};
