#pragma once
// The player's action context: hands the actions the player model's equipment holder.
#include "character/i_player_context.h"
#include "engine/scene/component.h"
#include "contracts/stuff_helper.h"

class SimplePlayerContext : public engine::Behaviour, public IPlayerContext {
 public:
  static void Bind();
  engine::Handle<::StuffHelper> StuffHelper;

  ::StuffHelper* GetStuffHelper() override { return StuffHelper.get(); }
};
