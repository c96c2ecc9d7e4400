#pragma once
// The switch to another scene, placed on menu buttons and result panels.
#include <string>

#include "core/async_scene_loader.h"
#include "core/constants.h"
#include "core/game_mode.h"
#include "engine/scene/world.h"

class LoadSceneController : public engine::Behaviour {
 public:
  static void Bind();
  Constants::Scenes SceneToLoad = Constants::Scenes::Menu;
  Constants::MenuState MenuState = Constants::MenuState::None;
  GameMode buttonMode = GameMode::CRIME;
  // May be empty; a destroyed loader counts as none.
  engine::Handle<AsyncSceneLoader> Loader;
  float Delay = 0.0f;

  // After Delay seconds of game time runs DelayLoad.
  void Load();
  // With a loader: hands the mode to the hub (target "Game") and loads through the loading panel.
  // Without: carries the menu state (unless None), loads at once, hands over the mode (or resets
  // the reward-popup timers) and asks the hub for an interstitial 1 s later.
  void DelayLoad();
};
