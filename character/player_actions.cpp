/*
 * Turns the designer's trigger lists into runnable ones and runs them on request. Awake hands the
 * object's IPlayerContext to Init, which prepares the triggers and indexes them by type;
 * PullActionTrigger then passes its objects to the actions found. A pull before Init does nothing,
 * as the map is still empty.
 */
#include "character/i_player_context.h"
#include "character/player_action_controller.h"
#include "engine/scene/game_object.h"
#include "engine/serialization/type_registry.h"

void BasePlayerAction::Bind() { engine::RegisterType<BasePlayerAction>("BasePlayerAction"); }

void PlayerActionTrigger::Bind() {
  engine::RegisterType<PlayerActionTrigger>("PlayerActionTrigger")
      .Field("triggerType", &PlayerActionTrigger::triggerType)
      .Field("actions", &PlayerActionTrigger::actions);
}

void PlayerActionTrigger::Init(IPlayerContext* context) {
  // Drops actions merged in earlier too, so a second Init doesn't double them.
  playerActions.clear();
  for (auto& a : actions) {
    if (!a) continue;
    playerActions.push_back(a.get());
    a->Init(context);
  }
}

void PlayerActionTrigger::Pull(const std::vector<std::any>& theObjects) {
  // A copy: an action may change the lists.
  std::vector<IPlayerAction*> list = playerActions;
  for (IPlayerAction* a : list) a->Act(theObjects);
}

void PlayerActionTrigger::AddActions(const std::vector<IPlayerAction*>& incActions) {
  playerActions.insert(playerActions.end(), incActions.begin(), incActions.end());
}

void PlayerActionController::Bind() {
  engine::RegisterType<PlayerActionController>("PlayerActionController").Field("triggers", &PlayerActionController::triggers);
}

void PlayerActionController::Awake() { Init(GetComponent<IPlayerContext>()); }

void PlayerActionController::Init(IPlayerContext* context) {
  // The map points into the triggers vector, so resizing that vector calls for a new Init.
  triggersMap.clear();
  for (PlayerActionTrigger& t : triggers) t.Init(context);
  // Triggers of one type merge into the first: with 2 and 3 actions, the first ends up running 5.
  for (PlayerActionTrigger& t : triggers) {
    auto it = triggersMap.find(t.GetType());
    if (it == triggersMap.end())
      triggersMap[t.GetType()] = &t;
    else
      it->second->AddActions(t.GetActions());
  }
}

void PlayerActionController::PullActionTrigger(PlayerActionTriggerTypes trigger, const std::vector<std::any>& theObjects) {
  auto it = triggersMap.find(trigger);
  if (it != triggersMap.end()) it->second->Pull(theObjects);
}
