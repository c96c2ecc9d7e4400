#pragma once
// An action component the designer hangs on a trigger; does nothing itself.
#include "character/i_player_action.h"
#include "engine/scene/component.h"

class BasePlayerAction : public engine::Behaviour, public IPlayerAction {
 public:
  static void Bind();
  IPlayerContext* context = nullptr;

  void Init(IPlayerContext* c) override { context = c; }
  void Act(const std::vector<std::any>&) override {}
};
