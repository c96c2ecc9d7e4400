#pragma once
// The player's action system: designer lists of actions run when the player gets in or out of a
// vehicle.
#include <any>
#include <map>
#include <vector>

#include "character/player_action_trigger.h"
#include "engine/scene/component.h"

class PlayerActionController : public engine::Behaviour {
 public:
  static void Bind();
  std::vector<PlayerActionTrigger> triggers;
  std::map<PlayerActionTriggerTypes, IPlayerActionTrigger*> triggersMap;

  PlayerActionController() = default;
  PlayerActionController(const PlayerActionController& o) : engine::Behaviour(o), triggers(o.triggers) {}

  void Awake() override;
  void Init(IPlayerContext* context);
  void PullActionTrigger(PlayerActionTriggerTypes trigger, const std::vector<std::any>& theObjects);
};
