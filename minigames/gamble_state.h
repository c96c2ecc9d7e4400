/*
 * Fixes the number of each turn state and pairs it with a text name, listed under the qualified
 * name Code.Game.Gambles.GambleState.
 */
#pragma once
// Turn states of the gambling mini-games.
#include "engine/base/enum_names.h"

namespace Code::Game::Gambles {

enum class GambleState {
  Gambling = 0,
  Pause = 1,
  Win = 2,
  Lose = 3,
};
ENUM_NAMES(GambleState, "Code.Game.Gambles.GambleState",
           {GambleState::Gambling, "Gambling"},
           {GambleState::Pause, "Pause"},
           {GambleState::Win, "Win"},
           {GambleState::Lose, "Lose"})

}  // namespace Code::Game::Gambles
